#pragma once

#include <QObject>

#include <memory>
#include <vector>

// Connects many receivers to a signal, then destroys them all. Qt tells the sender of each receiver's going
// with that receiver's signal lock held, and its locks are a small pool shared by address: among this many
// receivers some share the sender's lock, which the sender must then not take again (a hang if it does).
template<typename Sender, typename Signal>
void connectAndDestroyReceivers(Sender *sender, Signal signal, int count = 400)
{
    std::vector<std::unique_ptr<QObject>> receivers;
    for (int i = 0; i < count; ++i) {
        receivers.push_back(std::make_unique<QObject>());
        QObject::connect(sender, signal, receivers.back().get(), [] {});
    }
    receivers.clear();
}
