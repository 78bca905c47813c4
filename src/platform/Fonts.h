#pragma once
// The program's font families with the Debian fonts that stand in for them.
//
// Every font keeps its own family name first, so a machine that has it uses
// it, followed by families that Debian ships (installed by scripts/setup.sh).
// Sizes are pixel sizes.
#include <QFont>
#include <QString>
#include <QStringList>

#include <thread>

namespace fonts {

inline const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString kTahoma = QStringLiteral("Tahoma");
inline const QString kBrush = QStringLiteral("HGS行書体");

// The family followed by its fallbacks.
QStringList familiesFor(const QString &family);

QFont make(const QString &family, int pixelSize, bool bold = false, bool underline = false);

// Reads the system's font configuration (some fifty files of XML and the
// font caches, several milliseconds) on a thread of its own, from before the
// application object exists, so that the window's first text finds it read
// instead of reading it then. Qt asks the same library for the same
// configuration, which is made once per process; the thread is joined when
// the preload is destroyed.
class ConfigurationPreload {
public:
    ConfigurationPreload();

private:
    std::jthread m_thread;
};

} // namespace fonts
