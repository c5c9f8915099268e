#pragma once

// The setter of a chart display setting: nothing when the core holds the value already (a NaN never
// equals), else the core's setter and the wrapper's change signal.
template<typename Wrapper, typename Impl, typename T>
void encSetSetting(Wrapper *wrapper, Impl *impl, T (Impl::*get)() const, void (Impl::*set)(T), T value,
    void (Wrapper::*changed)())
{
    if (!impl || (impl->*get)() == value)
        return;
    (impl->*set)(value);
    emit(wrapper->*changed)();
}
