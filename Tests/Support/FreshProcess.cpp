/*
 * Runs the current test again in a child process of the same program and judges it by exit status
 * and output. RunsInFreshProcess is entered in both processes: the parent finds no matching
 * environment entry, spawns the child through RunSelf and returns false, while the child finds its
 * own test name there and returns true.
 */
#include "FreshProcess.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
	// Names the test the new process runs, so that only that test of that process goes on.
	const char* const FreshProcessVariable = "ORLIX_TEST_FRESH_PROCESS";

	/** Runs this program with Arguments and the extra environment entry; its exit status and everything it printed. */
	bool RunSelf(const std::vector<std::string>& Arguments, const std::string& ExtraEnvironment, int& OutStatus, std::string& OutOutput)
	{
		int Pipe[2];
		if (pipe(Pipe) != 0)
		{
			return false;
		}
		posix_spawn_file_actions_t Actions;
		posix_spawn_file_actions_init(&Actions);
		// Both output streams go into the one pipe, so the text keeps the order in which the child
		// wrote it.
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
		posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDERR_FILENO);
		posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
		posix_spawn_file_actions_addclose(&Actions, Pipe[1]);
		std::vector<char*> Environment;
		for (char** Variable = environ; *Variable; ++Variable)
		{
			Environment.push_back(*Variable);
		}
		// These pointers borrow from strings the caller owns, which outlive the spawn call; the
		// null entry after them ends the list.
		Environment.push_back(const_cast<char*>(ExtraEnvironment.c_str()));
		Environment.push_back(nullptr);
		char Self[] = "/proc/self/exe";
		std::vector<char*> Argv{Self};
		for (const std::string& Argument : Arguments)
		{
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		}
		Argv.push_back(nullptr);
		pid_t Child = 0;
		const int SpawnError = posix_spawn(&Child, Self, &Actions, nullptr, Argv.data(), Environment.data());
		posix_spawn_file_actions_destroy(&Actions);
		// The parent's write end must be closed before reading: read returns 0 only once no write
		// end is open, so the loop below would otherwise never finish.
		close(Pipe[1]);
		if (SpawnError == 0)
		{
			char Buffer[4096];
			for (ssize_t Read; (Read = read(Pipe[0], Buffer, sizeof(Buffer))) != 0;)
			{
				if (Read > 0)
				{
					OutOutput.append(Buffer, static_cast<size_t>(Read));
				}
				else if (errno != EINTR)
				{
					break;
				}
			}
		}
		close(Pipe[0]);
		// Waits only after the output is drained, since a child blocked on a full pipe would never
		// exit.
		return SpawnError == 0 && waitpid(Child, &OutStatus, 0) == Child;
	}
}

bool RunsInFreshProcess()
{
	const testing::TestInfo* Test = testing::UnitTest::GetInstance()->current_test_info();
	const std::string Name = std::string(Test->test_suite_name()) + "." + Test->name();
	const char* Running = std::getenv(FreshProcessVariable);
	// For test B of suite A the name is "A.B"; an entry naming another test does not count.
	if (Running && Name == Running)
	{
		return true;
	}
	int Status = 0;
	std::string Output;
	if (!RunSelf({"--gtest_filter=" + Name, "--gtest_color=no"}, std::string(FreshProcessVariable) + "=" + Name, Status, Output))
	{
		ADD_FAILURE() << "could not run " << Name << " in a new process";
		return false;
	}
	// The filter must have found the test: a process that ran nothing would pass too.
	const bool bPassed = WIFEXITED(Status) && WEXITSTATUS(Status) == 0 && Output.find("[  PASSED  ] 1 test.") != std::string::npos;
	EXPECT_TRUE(bPassed) << Name << " in a new process of its own:\n" << Output;
	return false;
}
