// The processes a leftover copy's owner file names: alive or gone, this user's or another's.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include "platform/Processo.h"

TEST(Processo, UmProcessoQueTerminouNaoExisteMaisEUmVivoExiste) {
    EXPECT_TRUE(platform::ProcessExists(QCoreApplication::applicationPid()));
    // pid 1 belongs to another user or to the system: it is there all the same.
    EXPECT_TRUE(platform::ProcessExists(1));
    EXPECT_FALSE(platform::ProcessExists(0));
    EXPECT_FALSE(platform::ProcessExists(-5));

    // A child that ended and was reaped is gone.
    const pid_t filho = fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) _exit(0);
    int estado = 0;
    ASSERT_EQ(waitpid(filho, &estado, 0), filho);
    EXPECT_FALSE(platform::ProcessExists(filho));

    EXPECT_EQ(platform::CurrentUserId(), static_cast<uint>(getuid()));
}
