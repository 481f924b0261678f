#include "ra_riz/qt/internal/qt_texts.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>
#include <map>
#include <utility>

#include "ra_riz/qt/qt_compat.h"

namespace ra_riz::qt {
namespace {

// Qt's translations of one language, loaded once for the application that exists;
// null where Qt has none (English is Qt's own).
QTranslator* translationsOf(const QLocale& locale) {
  static std::map<QLocale::Language, QPointer<QTranslator>> loaded;
  static QPointer<QCoreApplication> loadedFor;
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) return nullptr;
  if (loadedFor != app) {
    loaded.clear();  // a host may make a new application after the last one went
    loadedFor = app;
  }
  auto found = loaded.find(locale.language());
  if (found == loaded.end()) {
    auto* translator = new QTranslator(app);
    if (locale.language() == QLocale::English ||
        !translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          translationsPath())) {
      delete translator;
      translator = nullptr;
    }
    found = loaded.emplace(locale.language(), translator).first;
  }
  return found->second;
}

// The library's translator installed application-wide, while it is.
QPointer<QTranslator>& installedTranslator() {
  static QPointer<QTranslator> installed;
  return installed;
}

bool hostSpeaks(const QLocale& language) {
  const QStringList ui = QLocale().uiLanguages();
  return !ui.isEmpty() && QLocale(ui.front()).language() == language.language();
}

}  // namespace

QLocale localeOfLanguage(Long language) {
  switch (language) {
    case 2057:
    case 100000:  // the runtime's pseudo-language shows the English table
      return QLocale(QLocale::English, QLocale::UnitedKingdom);
    case 1066:
      return QLocale(QLocale::Vietnamese, QLocale::Vietnam);
    case 2074:
      return QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
    case 1048:
      return QLocale(QLocale::Romanian, QLocale::Romania);
    default:
      return QLocale(QLocale::Hungarian, QLocale::Hungary);
  }
}

void followHostLanguage(Long language) {
  if (QCoreApplication::instance() == nullptr) return;
  const QLocale locale = localeOfLanguage(language);
  const bool wanted = hostSpeaks(locale);
  QPointer<QTranslator>& installed = installedTranslator();
  if (installed) {
    if (wanted && QLocale(installed->language()).language() == locale.language()) return;
    QCoreApplication::removeTranslator(installed);
    installed = nullptr;
  }
  // A host that translated Qt's texts itself chose their language already.
  if (!wanted ||
      QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel")) {
    return;
  }
  QTranslator* translator = translationsOf(locale);
  if (translator != nullptr && QCoreApplication::installTranslator(translator)) {
    installed = translator;
  }
}

void translateButtons(QMessageBox& box, Long language) {
  // Qt's own source texts of the buttons the library's boxes show.
  static constexpr std::pair<QMessageBox::StandardButton, const char*> kSources[] = {
      {QMessageBox::Ok, "OK"},
      {QMessageBox::Cancel, "Cancel"},
      {QMessageBox::Yes, "&Yes"},
      {QMessageBox::No, "&No"}};
  const QTranslator* translator = translationsOf(localeOfLanguage(language));
  for (const auto& [which, source] : kSources) {
    QAbstractButton* button = box.button(which);
    if (button == nullptr) continue;
    QString text;
    if (translator != nullptr) text = translator->translate("QPlatformTheme", source);
    button->setText(text.isEmpty() ? QString::fromLatin1(source) : text);
  }
}

}  // namespace ra_riz::qt
