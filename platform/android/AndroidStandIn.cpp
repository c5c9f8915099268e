#include "AndroidStandIn.h"

namespace PalloraAndroid {
bool isEmulated()
{
    return false;
}
} // namespace PalloraAndroid
