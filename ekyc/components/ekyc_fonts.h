#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace ekyc {

/// Adds the module's fonts to the application's font database, once per process, and has the
/// database read the system's fonts; the first screen's texts need both. Safe to call again.
void loadModuleFonts();

/// The module's three font roles as QML sees them (`Fonts.medium`, `Fonts.semibold`,
/// `Fonts.bold`): the family names of the fonts bundled in its resources, added to the
/// application's font database the first time any screen asks for them.
class Fonts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString medium READ medium CONSTANT)
    Q_PROPERTY(QString semibold READ semibold CONSTANT)
    Q_PROPERTY(QString bold READ bold CONSTANT)
public:
    explicit Fonts(QObject *parent = nullptr);

    /// The family of each role; empty when its font could not be added (Qt's default then).
    QString medium() const { return m_medium; }
    QString semibold() const { return m_semibold; }
    QString bold() const { return m_bold; }

private:
    QString m_medium;
    QString m_semibold;
    QString m_bold;
};

} // namespace ekyc
