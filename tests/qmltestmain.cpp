#include <QtQuickTest>

QUICK_TEST_MAIN(pallora)
