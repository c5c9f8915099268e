// A type that no module registers: qmllint must reject it.
import QtQuick 2.15
import Terrik.Corvala 1.0

Item {
    NoSuchCorvalaType {
    }
}
