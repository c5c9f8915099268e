// A second tool on a shared segment, for the shared data tests.
//   shareddatapeer read KEY         prints the object as compact JSON
//   shareddatapeer write KEY JSON   writes the object, prints "written"
//   shareddatapeer wait KEY         prints "ready", then the object at the first change it learns of
#include "JsonUtility.h"
#include "SharedData.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    const QString command = arguments.at(1);
    QTextStream out(stdout);

    SharedData data(arguments.at(2), 65536, command == QLatin1String("wait") ? 20 : 0);
    if (command == QLatin1String("read")) {
        out << JsonUtility::toString(data.object()) << Qt::endl;
        return 0;
    }
    if (command == QLatin1String("write") && arguments.size() > 3) {
        data.setObject(JsonUtility::toVariantMap(arguments.at(3)));
        out << "written" << Qt::endl;
        return 0;
    }
    if (command == QLatin1String("wait")) {
        QObject::connect(&data, &SharedData::dataChanged, &app, [&] {
            out << JsonUtility::toString(data.object()) << Qt::endl;
            app.quit();
        });
        out << "ready" << Qt::endl;
        return app.exec();
    }
    return 2;
}
