/*
 * Scans statement text by hand, without a full SQL parser. ParseParameters walks the text once,
 * copies quoted text and comments through unchanged and turns each named parameter into a "?". The
 * statement tests share two steps instead: skip the leading blanks and comments, then compare one
 * whole word. Nothing is kept between calls, and letter case is folded for ASCII only.
 */
#include "db/SqlText.h"

namespace db {

namespace {

bool IsParamChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '$';
}

char16_t UpperAscii(char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; }

// Index of the first character after blanks and comments.
qsizetype SkipBlanksAndComments(const QString& s, qsizetype i) {
    const qsizetype n = s.size();
    while (i < n) {
        if (s[i].unicode() <= 32) {
            ++i;
        } else if (s[i] == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
        } else if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            // A block comment that is never closed runs to the end of the text.
            i = end < 0 ? n : end + 2;
        } else {
            break;
        }
    }
    return i;
}

bool StartsWithWord(const QString& s, qsizetype i, QLatin1String word) {
    if (i + word.size() > s.size()) return false;
    for (qsizetype k = 0; k < word.size(); ++k)
        if (UpperAscii(s[i + k].unicode()) != char16_t(word[k].unicode())) return false;
    // The word must end here: "SELECT" alone or "SELECT(" matches, "SELECT1" or "COMMITTED" does
    // not.
    return i + word.size() == s.size() || !IsParamChar(s[i + word.size()]);
}

}  // namespace

ParsedSql ParseParameters(const QString& sql) {
    ParsedSql out;
    out.text.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Quoted text: a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        // Both quotes of the pair are stepped over, so 'it''s :x' stays one piece
                        // and its :x is no parameter.
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Past the closing quote, or the end of the text when the quote is never closed.
            j = j < n ? j + 1 : n;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            // The line break is left for the next pass, which copies it as plain text.
            j = j < 0 ? n : j;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.text += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == u':' && i + 1 < n && IsParamChar(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && IsParamChar(sql[j])) ++j;
            QString name = sql.mid(i + 1, j - i - 1);
            for (QChar& ch : name) ch = QChar(UpperAscii(ch.unicode()));
            // One name goes in for each "?", so the positions match: ":a + :A" becomes "? + ?"
            // with the names A, A.
            out.paramNames.push_back(name);
            out.text += u'?';
            i = j;
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

bool IsCommitStatement(const QString& sql) {
    qsizetype i = SkipBlanksAndComments(sql, 0);
    if (!StartsWithWord(sql, i, QLatin1String("COMMIT"))) return false;
    // 6 is the length of COMMIT. Whatever remains after the optional semicolon makes the answer
    // false, so "COMMIT WORK" is not taken.
    i = SkipBlanksAndComments(sql, i + 6);
    if (i < sql.size() && sql[i] == u';') i = SkipBlanksAndComments(sql, i + 1);
    return i == sql.size();
}

bool LooksLikeSelect(const QString& sql) {
    const qsizetype i = SkipBlanksAndComments(sql, 0);
    return StartsWithWord(sql, i, QLatin1String("SELECT")) || StartsWithWord(sql, i, QLatin1String("WITH"));
}

std::optional<QString> QuotedIdentifier(const QString& name, int dialect) {
    if (name.isEmpty()) return std::nullopt;
    if (dialect >= 3) {
        QString quoted = name;
        quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = c >= u'A' && c <= u'Z';
        const bool other = (c >= u'0' && c <= u'9') || c == u'_' || c == u'$';
        // The first character must be a letter: "A1" passes, while "1A", "_A" and "a" have no
        // form.
        if (!letter && (i == 0 || !other)) return std::nullopt;
    }
    return name;
}

}  // namespace db
