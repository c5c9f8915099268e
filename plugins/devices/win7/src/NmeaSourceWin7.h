#pragma once

#include "NmeaSource.h"

// The `NmeaSource` of Terrik.Corvala.DevicesWin7: it logs sentences without asking for storage
// permission.
class NmeaSourceWin7 : public NmeaSource
{
    Q_OBJECT

public:
    explicit NmeaSourceWin7(QObject *parent = nullptr);
};
