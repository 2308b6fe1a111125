// The application object of the test process, on the offscreen platform, with settings and data
// folders of its own so that the tests never read or write the user's settings or kept reports (child
// processes inherit them). It
// lives from before the first test to after the last, and is gone before the process exits.
//
// Each test gets a settings folder of its own as well: the window remembers the files and families
// chosen, and a test must never start from what an earlier test chose.

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "Apoio.h"

namespace {

std::unique_ptr<QTemporaryDir>& PastaDoTeste() {
    static std::unique_ptr<QTemporaryDir> pasta;
    return pasta;
}

// A fresh settings folder before every test, removed after it.
class ConfiguracoesPorTeste : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        PastaDoTeste() = std::make_unique<QTemporaryDir>();
        for (const QSettings::Format formato : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(formato, QSettings::UserScope, PastaDoTeste()->path());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { PastaDoTeste().reset(); }
};

class AmbienteAplicacao : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("XDG_CONFIG_HOME", configuracoes_.path().toUtf8());
        qputenv("XDG_DATA_HOME", dados_.path().toUtf8());
        qunsetenv("ISC_USER");
        qunsetenv("ISC_PASSWORD");
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        aplicacao_ = std::make_unique<QApplication>(argc_, argv_);
        // GoogleTest owns registered listeners.
        ::testing::UnitTest::GetInstance()->listeners().Append(
            std::make_unique<ConfiguracoesPorTeste>().release());
    }
    void TearDown() override { aplicacao_.reset(); }

private:
    QTemporaryDir configuracoes_;
    QTemporaryDir dados_;
    int argc_ = 1;
    char nome_[9] = "test_app";
    char* argv_[2] = {nome_, nullptr};
    std::unique_ptr<QApplication> aplicacao_;
};

// GoogleTest owns registered environments.
[[maybe_unused]] const ::testing::Environment* const registrado =
    ::testing::AddGlobalTestEnvironment(std::make_unique<AmbienteAplicacao>().release());

}  // namespace

QString apoio::PastaConfiguracoes() { return PastaDoTeste() ? PastaDoTeste()->path() : QString(); }
