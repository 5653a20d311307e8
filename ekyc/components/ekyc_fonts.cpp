#include "ekyc/components/ekyc_fonts.h"

#include "ekyc/helpers/log.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QStringList>

namespace ekyc {

namespace {

struct Families
{
    QString medium;
    QString semibold;
    QString bold;
};

QString addFont(const QString &resource)
{
    const int id = QFontDatabase::addApplicationFont(resource);
    const QStringList families =
        id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        Log(QStringLiteral("The font ") + resource + QStringLiteral(" could not be loaded"));
        return {};
    }
    return families.first();
}

// Once per process: the font database keeps what it was given, and every module started in
// the same application shares it.
const Families &families()
{
    static const Families loaded = [] {
        // Adding a font announces a changed font database, and every window then drops all its
        // font engines and lays out each of its texts again before its next frame — on the
        // first screen, twice the text work. Nothing on screen can use these families before
        // they exist, so the announcement is held back.
        const QSignalBlocker quiet(QGuiApplication::instance());
        return Families{addFont(QStringLiteral(":/EKyc/assets/fonts/svn_gilroy_medium.ttf")),
                        addFont(QStringLiteral(":/EKyc/assets/fonts/svn_gilroy_semibold.ttf")),
                        addFont(QStringLiteral(":/EKyc/assets/fonts/svn_gilroy_bold.ttf"))};
    }();
    return loaded;
}

} // namespace

void loadModuleFonts()
{
    // Asking for a family reads the system's fonts into the database; done after the
    // module's own are in, as adding a font empties what was read.
    QFontDatabase::hasFamily(families().medium);
}

Fonts::Fonts(QObject *parent)
    : QObject(parent)
    , m_medium(families().medium)
    , m_semibold(families().semibold)
    , m_bold(families().bold)
{}

} // namespace ekyc
