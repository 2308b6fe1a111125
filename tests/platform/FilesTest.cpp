// A file the checks before a run must refuse: read-only by its permissions whoever runs the program
// (the superuser included), and only an existing file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Files.h"

namespace {

TEST(Files, ReadOnlyByItsPermissionsWhoeverRunsTheProgram) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const struct {
        const char* nome;
        mode_t modo;
        bool somenteLeitura;
    } casos[] = {
        {"gravavel.fdb", 0644, false},
        {"so-o-dono-grava.fdb", 0600, false},
        {"ninguem-grava.fdb", 0444, true},
        {"so-o-dono-le.fdb", 0400, true},
    };
    for (const auto& c : casos) {
        const QString caminho = QDir(pasta.path()).filePath(QLatin1String(c.nome));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(chmod(QFile::encodeName(caminho).constData(), c.modo), 0);
        EXPECT_EQ(platform::IsReadOnlyFile(caminho), c.somenteLeitura) << c.nome;
    }
    EXPECT_FALSE(platform::IsReadOnlyFile(QDir(pasta.path()).filePath(QStringLiteral("nao-existe.fdb"))));
}

}  // namespace
