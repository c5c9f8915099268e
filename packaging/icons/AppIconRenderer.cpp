// Draws a program's icon for the hicolor theme from the glyph the tools' own side bar shows for it (one
// 16 x 16 SVG of Terrik.Pallforge.Controls): the glyph in white on a rounded square of the brand colour.
//
//   AppIconRenderer <glyph.svg> <icons folder> <icon name> <size>...
//
// writes <icons folder>/hicolor/scalable/apps/<icon name>.svg and, for each size,
// <icons folder>/hicolor/<size>x<size>/apps/<icon name>.png.

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSvgRenderer>
#include <QTextStream>

namespace {

constexpr auto backgroundColor = "#8f499c";
constexpr auto glyphColor = "#ffffff";

int fail(const QString &message)
{
    QTextStream(stderr) << "AppIconRenderer: " << message << '\n';
    return 1;
}

// The glyph's drawing (what lies inside its <svg> element) in the icon's colour.
QString glyphContent(const QByteArray &svg)
{
    static const QRegularExpression inside(
        QStringLiteral("<svg[^>]*>(.*)</svg>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression fill(QStringLiteral("\\sfill=\"#[0-9A-Fa-f]+\""));
    const QRegularExpressionMatch match = inside.match(QString::fromUtf8(svg));
    if (!match.hasMatch())
        return QString();
    return match.captured(1).replace(fill, QString()).trimmed();
}

QString iconSvg(const QString &glyph)
{
    // The square leaves a half-unit margin; the glyph takes the middle ten units of sixteen.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" "
                          "viewBox=\"0 0 16 16\">"
                          "<rect x=\"0.5\" y=\"0.5\" width=\"15\" height=\"15\" rx=\"3\" fill=\"%1\"/>"
                          "<g fill=\"%2\" transform=\"translate(3 3) scale(0.625)\">%3</g></svg>\n")
        .arg(QLatin1String(backgroundColor), QLatin1String(glyphColor), glyph);
}

bool write(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 5)
        return fail(
            QStringLiteral("usage: AppIconRenderer <glyph.svg> <icons folder> <icon name> <size>..."));

    QFile glyphFile(arguments.at(1));
    if (!glyphFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1").arg(glyphFile.fileName()));
    const QString glyph = glyphContent(glyphFile.readAll());
    if (glyph.isEmpty())
        return fail(QStringLiteral("%1 holds no SVG drawing").arg(glyphFile.fileName()));

    const QByteArray svg = iconSvg(glyph).toUtf8();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return fail(QStringLiteral("the icon drawn from %1 is no valid SVG").arg(glyphFile.fileName()));

    const QString root = arguments.at(2) + QStringLiteral("/hicolor/");
    const QString name = arguments.at(3);
    if (!write(root + QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg"), svg))
        return fail(QStringLiteral("cannot write the scalable icon of %1").arg(name));
    for (int i = 4; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments.at(i).toInt(&ok);
        if (!ok || size <= 0)
            return fail(QStringLiteral("%1 is no icon size").arg(arguments.at(i)));
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        const QString folder = QStringLiteral("%1x%1/apps/").arg(size);
        if (png.isEmpty() || !write(root + folder + name + QStringLiteral(".png"), png))
            return fail(QStringLiteral("cannot write the %1 pixel icon of %2").arg(size).arg(name));
    }
    return 0;
}
