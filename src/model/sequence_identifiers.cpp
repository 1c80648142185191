/*
 * Turns sequence names into code identifiers for the export text. Each name is reduced to camel
 * case from its ASCII letters and digits, then prefixed or suffixed so that it cannot start with a
 * digit or equal a taken word. sequenceIdentifiers then appends numbers so that no two identifiers
 * coincide in upper snake case. pascalCase and upperSnakeCase turn a camel-case identifier into
 * the other two forms.
 */
#include "model/sequence_identifiers.h"

#include <QSet>

namespace tavrel {

namespace {

/// Words that no sequence identifier may be, in any case: the keywords of the seven export
/// languages, and the names the export text itself uses for its members.
const QSet<QString>& takenWords() {
    // Built by the lambda on the first call and kept from then on. Entries are lowercase because
    // each lookup lowercases the candidate.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const char* const list[] = {
            // the export text's own names
            "frames",
            "sequences",
            "getframe",
            "getsequence",
            "get_frame",
            "get_sequence",
            "rect",
            "rect2",
            "spritesheet",
            "sequence",
            "name",
            // keywords of C++, C#, Dart, JavaScript, Lua, Python and GDScript
            "abstract",
            "alignas",
            "alignof",
            "and",
            "as",
            "assert",
            "async",
            "await",
            "base",
            "bool",
            "break",
            "byte",
            "case",
            "catch",
            "char",
            "checked",
            "class",
            "const",
            "constexpr",
            "continue",
            "decimal",
            "default",
            "delegate",
            "delete",
            "do",
            "double",
            "dynamic",
            "elif",
            "else",
            "end",
            "enum",
            "event",
            "explicit",
            "export",
            "extends",
            "extern",
            "false",
            "final",
            "finally",
            "fixed",
            "float",
            "for",
            "foreach",
            "friend",
            "from",
            "func",
            "function",
            "global",
            "goto",
            "if",
            "implements",
            "implicit",
            "import",
            "in",
            "inline",
            "int",
            "interface",
            "internal",
            "is",
            "lambda",
            "let",
            "local",
            "lock",
            "long",
            "match",
            "mutable",
            "namespace",
            "new",
            "nil",
            "none",
            "nonlocal",
            "not",
            "null",
            "object",
            "operator",
            "or",
            "out",
            "override",
            "params",
            "pass",
            "preload",
            "private",
            "protected",
            "public",
            "readonly",
            "ref",
            "register",
            "repeat",
            "return",
            "sbyte",
            "sealed",
            "self",
            "short",
            "signal",
            "signed",
            "sizeof",
            "static",
            "string",
            "struct",
            "super",
            "switch",
            "template",
            "then",
            "this",
            "throw",
            "true",
            "try",
            "typedef",
            "typeid",
            "typename",
            "typeof",
            "uint",
            "ulong",
            "union",
            "unsigned",
            "until",
            "ushort",
            "using",
            "var",
            "virtual",
            "void",
            "volatile",
            "while",
            "with",
            "yield",
            "await",
            "arguments",
            "eval",
            "instanceof",
            "del",
            "def",
            "raise",
            "print",
            "tool",
            "onready",
            "setget",
            "breakpoint",
            "puppet",
            "remote",
            "master",
            "sync",
            "vector2",
            "color",
            "pi",
            "tau",
            "inf",
            "nan",
            "std",
            "main",
            "list",
            "dictionary",
            "array",
            "map",
            "vector",
        };
        for (const char* w : list) {
            set.insert(QString::fromLatin1(w));
        }
        return set;
    }();
    return words;
}

QString camelCaseOf(const QString& name) {
    QString out;
    bool upperNext = false;
    for (const QChar c : name) {
        const bool ascii = c.unicode() < 0x80;
        // Any non-ASCII or non-alphanumeric character is a separator and is dropped. It asks for a
        // capital next only when something is already kept, so leading separators do not
        // capitalise the first letter.
        if (!ascii || !c.isLetterOrNumber()) {
            upperNext = !out.isEmpty();
            continue;
        }
        if (out.isEmpty()) {
            // Only the first kept character is lowered; later ones keep their case, so "WALK"
            // gives "wALK".
            out += c.toLower();
        } else if (upperNext) {
            out += c.toUpper();
        } else {
            out += c;
        }
        upperNext = false;
    }
    if (out.isEmpty()) {
        // Reached for an empty name, or for one such as "!!" with no ASCII letters or digits.
        return QStringLiteral("sequence");
    }
    if (out.front().isDigit()) {
        // "3 hits" gives "3Hits", which becomes "sequence3Hits".
        return QStringLiteral("sequence") + out;
    }
    // Checked without case: "Class" gives "class", which is taken, so the result is
    // "classSequence".
    if (takenWords().contains(out.toLower())) {
        return out + QStringLiteral("Sequence");
    }
    return out;
}

} // namespace

std::vector<QString> sequenceIdentifiers(const std::vector<FrameSequence>& sequences) {
    std::vector<QString> out;
    QSet<QString> used; // compared without case: walkLeft and WALK_LEFT are the same name
    for (const FrameSequence& s : sequences) {
        const QString base = camelCaseOf(s.name);
        QString id = base;
        // The candidate is tested in its upper snake form against those already taken. Three names
        // "Walk" give walk, walk2 and walk3; the count starts at 2, so the first name keeps its
        // plain form.
        for (int n = 2; used.contains(upperSnakeCase(id)); ++n) {
            id = base + QString::number(n);
        }
        // The suffixed id is what gets recorded. Names "Walk", "Walk" and "Walk 2" therefore give
        // walk, walk2 and then walk22, since "Walk 2" also reduces to walk2.
        used.insert(upperSnakeCase(id));
        out.push_back(id);
    }
    return out;
}

QString pascalCase(const QString& camel) {
    // An empty text is returned unchanged, because front() needs a character.
    return camel.isEmpty() ? camel : camel.front().toUpper() + camel.mid(1);
}

QString upperSnakeCase(const QString& camel) {
    QString out;
    for (qsizetype i = 0; i < camel.size(); ++i) {
        const QChar c = camel[i];
        // An underscore goes before each capital except at the start, and digits get none, so
        // walk2Left gives WALK2_LEFT.
        if (c.isUpper() && i > 0) {
            out += QLatin1Char('_');
        }
        out += c.toUpper();
    }
    return out;
}

} // namespace tavrel
