/*
 * Installs or removes Qt's Russian translator to match the answer of the registered question,
 * asked afresh at a sync, while the flags spare repeated loads and installs.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

std::function<bool()>& LanguageSource() {
  static std::function<bool()> source;
  return source;
}

QTranslator* g_russian = nullptr;
bool g_loaded = false;
bool g_installed = false;

}  // namespace

void FollowInterfaceLanguage(std::function<bool()> russian) {
  LanguageSource() = std::move(russian);
  SyncQtTexts();
}

bool SyncQtTexts() {
  QCoreApplication* app = QCoreApplication::instance();
  // With no application yet the question stays registered, and a later sync applies it.
  if (!app) return false;
  const bool russian = LanguageSource() && LanguageSource()();
  if (russian && !g_installed) {
    // A failed load is not retried: g_russian stays set with g_loaded false, so syncs return false
    // until the application goes.
    if (!g_russian) {
      g_russian = new QTranslator(app);
      g_loaded = g_russian->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
      // The translator goes with the application; a later application loads its own.
      QObject::connect(g_russian, &QObject::destroyed, [] {
        g_russian = nullptr;
        g_loaded = g_installed = false;
      });
    }
    if (g_loaded) g_installed = QCoreApplication::installTranslator(g_russian);
  } else if (!russian && g_installed) {
    QCoreApplication::removeTranslator(g_russian);
    g_installed = false;
  }
  return g_installed;
}
