#include "language/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace {

// Each room marks its texts in a translation context of its own name, the
// window in its form's; a text is shown by whichever room asks for it (one
// written once in survey/texts.h appears in the window and on the command
// line), so it is looked up in every context, the window's first.
constexpr const char* contexts[] = {"TForm_main", "survey", "history", "report", "exchange", "command_line", "app"};

// The translation of `polish` in the first context that has one; `polish`
// itself where none has.
template <typename Lookup> QString first_translation(const char* polish, Lookup lookup)
{
    const QString source = QString::fromUtf8(polish);
    for (const char* context : contexts)
        if (QString translated = lookup(context); !translated.isEmpty() && translated != source)
            return translated;
    return source;
}

// Built into the program from app/translations by qt_add_translations.
const QString english_program_texts = QStringLiteral(":/i18n/kvr27dust32_en.qm");

QPointer<QTranslator> program_translator;
QPointer<QTranslator> toolkit_translator;

void replace(QPointer<QTranslator>& installed, QTranslator* replacement)
{
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = replacement;
    if (replacement != nullptr)
        QCoreApplication::installTranslator(replacement);
}

} // namespace

Language language_of_locale(const QLocale& locale)
{
    const QStringList asked = locale.uiLanguages();
    if (asked.isEmpty())
        return Language::english;
    return QLocale(asked.first()).language() == QLocale::Polish ? Language::polish : Language::english;
}

std::optional<Language> language_named(const QString& name)
{
    if (name == QLatin1String("pl"))
        return Language::polish;
    if (name == QLatin1String("en"))
        return Language::english;
    return std::nullopt;
}

namespace {
Language installed_language = Language::polish;
}

Language_setup use_language(Language language)
{
    installed_language = language;
    Language_setup setup;
    QTranslator* program = nullptr;
    if (language == Language::english) {
        program = new QTranslator(QCoreApplication::instance());
        setup.program_texts = program->load(english_program_texts);
    }
    auto* toolkit = new QTranslator(QCoreApplication::instance());
    const QString toolkit_name =
        language == Language::polish ? QStringLiteral("qtbase_pl") : QStringLiteral("qtbase_en");
    // Qt's translations folder where Qt is installed; built into the program
    // where Qt is linked in.
    setup.toolkit_texts = toolkit->load(toolkit_name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
                          toolkit->load(toolkit_name, QStringLiteral(":/i18n"));
    replace(program_translator, setup.program_texts ? program : nullptr);
    replace(toolkit_translator, setup.toolkit_texts ? toolkit : nullptr);
    if (!setup.program_texts)
        delete program;
    if (!setup.toolkit_texts)
        delete toolkit;
    return setup;
}

QString text_before_start(Language language, const char* polish)
{
    if (language == Language::english) {
        QTranslator translator;
        if (translator.load(english_program_texts))
            return first_translation(polish,
                                     [&](const char* context) { return translator.translate(context, polish); });
    }
    return QString::fromUtf8(polish);
}

Language language_in_use()
{
    return installed_language;
}

QString translated_text(const char* polish)
{
    // The sources are Polish: without the program's translation there is
    // nothing to look up.
    if (!program_translator)
        return QString::fromUtf8(polish);
    return first_translation(polish, [&](const char* context) { return QCoreApplication::translate(context, polish); });
}

std::string translated_words(const char* polish)
{
    return translated_text(polish).toStdString();
}
