/*
 * Runs real child processes to check argument splitting, pipes, exit codes, termination, URL
 * opening and program substitution, and then environment variables and the login id. A typical
 * test creates pipes, starts a small shell command, collects its output until it ends, reads the
 * return code and only then closes the handle and the pipes. Scripts written to temporary
 * directories stand in for outside programs and record the arguments they receive. Environment
 * changes are made through scoped objects, because the environment belongs to the whole process.
 */
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "GameThreadPump.h"
#include "LogCapture.h"
#include "ScopedEnvironmentVariable.h"
#include "ScopedTempDirectory.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
	// Reads the pipe until the process ends and the pipe is drained.
	FString ReadUntilExit(FProcHandle& Handle, void* ReadPipe)
	{
		FString Output;
		// Reading while the process runs keeps it from blocking on a full pipe. The last read
		// after the loop picks up what was written between the previous read and the exit.
		while (FPlatformProcess::IsProcRunning(Handle))
		{
			Output += FPlatformProcess::ReadPipe(ReadPipe);
			FPlatformProcess::Sleep(0.001f);
		}
		return Output + FPlatformProcess::ReadPipe(ReadPipe);
	}

	// False once the process is gone or only a zombie waiting to be reaped.
	bool IsAlive(pid_t ProcessId)
	{
		FString Stat;
		// Linux drops this file once the process has been reaped, so a failed load means it is
		// gone.
		if (!FFileHelper::LoadFileToString(Stat, *FString::Printf(TEXT("/proc/%d/stat"), ProcessId)))
		{
			return false;
		}
		int32 NameEnd = INDEX_NONE;
		// The state letter comes two characters after the parenthesis that closes the name. In "42
		// (sleep) S" the parenthesis is at 9 and the state at 11. The search runs from the end
		// because a name may itself contain a parenthesis.
		return Stat.FindLastChar(')', NameEnd) && NameEnd + 2 < Stat.Len() && Stat[NameEnd + 2] != 'Z';
	}
}

TEST(FPlatformProcessTest, SplitsParametersLikeAShellWithoutRunningOne)
{
	struct FCase
	{
		const TCHAR* Parms;
		const TCHAR* Expected;
		const char* Why;
	};
	// The brackets come from the printf format and make argument borders visible, so that an empty
	// argument still shows as "[]".
	const FCase Cases[] = {
		{TEXT("a  b\tc"), TEXT("[a]\n[b]\n[c]\n"), "whitespace separates"},
		{TEXT("\"two words\" 'single $x' \"\""), TEXT("[two words]\n[single $x]\n[]\n"), "quotes group; empty quotes are an argument"},
		{TEXT("say\\ hi \"q\\\"uote\" pre\"mid\"post"), TEXT("[say hi]\n[q\"uote]\n[premidpost]\n"), "escapes and joined quotes"},
		{TEXT("'$(touch /tmp/x)' ; `id` | cat"), TEXT("[$(touch /tmp/x)]\n[;]\n[`id`]\n[|]\n[cat]\n"), "no shell expansion or operators"},
		{TEXT("Привет"), TEXT("[Привет]\n"), "UTF-8 arguments"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		int32 ReturnCode = -1;
		FString StdOut;
		// The format is quoted to stay one argument, and printf repeats it for each argument that
		// follows, giving one line apiece.
		ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("printf"), *(FString(TEXT("'[%s]\\n' ")) + Case.Parms), &ReturnCode, &StdOut, nullptr));
		EXPECT_EQ(ReturnCode, 0);
		EXPECT_TRUE(StdOut.Equals(Case.Expected, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*StdOut);
	}
}

TEST(FPlatformProcessTest, ExecProcessSeparatesOutputsAndReportsExitCodes)
{
	FScopedTempDirectory Temp;
	int32 ReturnCode = 0;
	FString StdOut, StdErr;
	// One command covers four results: the two streams, the working directory through pwd, and the
	// exit code.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/bin/sh"), TEXT("-c 'echo out; echo err >&2; pwd; exit 3'"), &ReturnCode, &StdOut, &StdErr, *Temp.GetPath()));
	EXPECT_EQ(ReturnCode, 3);
	EXPECT_EQ(StdOut, TEXT("out\n") + Temp.GetPath() + TEXT("\n"));
	EXPECT_EQ(StdErr, FString(TEXT("err\n")));

	// The shell signals itself, and the code is the negated signal number: SIGTERM is 15, so -15.
	// Null outputs are allowed.
	ASSERT_TRUE(FPlatformProcess::ExecProcess(TEXT("/bin/sh"), TEXT("-c 'kill -TERM $$'"), &ReturnCode, nullptr, nullptr));
	EXPECT_EQ(ReturnCode, -15) << "ended by a signal";

	FLogCapture Log;
	// A program that cannot be started is a failure of the call itself, not an exit code.
	EXPECT_FALSE(FPlatformProcess::ExecProcess(TEXT("/no/such/program"), TEXT(""), &ReturnCode, nullptr, nullptr));
	EXPECT_FALSE(FPlatformProcess::CreateProc(TEXT("/no/such/program"), TEXT(""), false, true, true, nullptr, 0, nullptr, nullptr).IsValid());
}

TEST(FPlatformProcessTest, CreateProcConnectsPipesBothWays)
{
	void* OutRead = nullptr;
	void* OutWrite = nullptr;
	void* InRead = nullptr;
	void* InWrite = nullptr;
	ASSERT_TRUE(FPlatformProcess::CreatePipe(OutRead, OutWrite));
	// The flag marks the pipe whose write end stays with this process, while the child gets the
	// read end as its input.
	ASSERT_TRUE(FPlatformProcess::CreatePipe(InRead, InWrite, true));
	uint32 ProcessId = 0;
	// No separate error pipe is given, so the child's standard error arrives in OutRead together
	// with its output.
	FProcHandle Handle = FPlatformProcess::CreateProc(TEXT("/bin/sh"), TEXT("-c 'read line; echo \"got $line\"; echo oops >&2; exit 7'"), false, true, true,
		&ProcessId, 0, nullptr, OutWrite, InRead);
	ASSERT_TRUE(Handle.IsValid());
	EXPECT_GT(ProcessId, 0u);
	// The child is still waiting for its input line, so there is nothing to read yet.
	EXPECT_EQ(FPlatformProcess::ReadPipe(OutRead), FString()) << "the read end does not block";
	// The text form ends the line itself; the shell's read would otherwise keep waiting, as the
	// pipe stays open.
	ASSERT_TRUE(FPlatformProcess::WritePipe(InWrite, TEXT("привет")));

	const FString Output = ReadUntilExit(Handle, OutRead);
	EXPECT_EQ(Output, FString(TEXT("got привет\noops\n")));
	int32 ReturnCode = 0;
	// The code has to be fetched before CloseProc, which invalidates the handle.
	ASSERT_TRUE(FPlatformProcess::GetProcReturnCode(Handle, &ReturnCode));
	EXPECT_EQ(ReturnCode, 7);
	FPlatformProcess::CloseProc(Handle);
	EXPECT_FALSE(Handle.IsValid());
	FPlatformProcess::ClosePipe(OutRead, OutWrite);
	FPlatformProcess::ClosePipe(InRead, InWrite);
}

TEST(FPlatformProcessTest, ReadPipeKeepsCharactersSplitAcrossWrites)
{
	void* ReadPipe = nullptr;
	void* WritePipe = nullptr;
	ASSERT_TRUE(FPlatformProcess::CreatePipe(ReadPipe, WritePipe));
	// The letter Я is the two bytes D0 AF in UTF-8, and the writes cut it in the middle.
	const uint8 FirstHalf[] = {'a', 0xD0};
	const uint8 SecondHalf[] = {0xAF, 'b'};
	ASSERT_TRUE(FPlatformProcess::WritePipe(WritePipe, FirstHalf, 2));
	// The incomplete byte is held back for the next read, which joins it with AF, so neither read
	// shows a broken character.
	EXPECT_EQ(FPlatformProcess::ReadPipe(ReadPipe), FString(TEXT("a")));
	ASSERT_TRUE(FPlatformProcess::WritePipe(WritePipe, SecondHalf, 2));
	EXPECT_EQ(FPlatformProcess::ReadPipe(ReadPipe), FString(TEXT("Яb")));
	TArray<uint8> Bytes;
	// Both reads have emptied the pipe, and with no bytes left the call returns false.
	EXPECT_FALSE(FPlatformProcess::ReadPipeToArray(ReadPipe, Bytes));
	FPlatformProcess::ClosePipe(ReadPipe, WritePipe);
}

TEST(FPlatformProcessTest, TerminatesAProcessAndItsChildren)
{
	FScopedTempDirectory Temp;
	const FString ChildPidFile = Temp / TEXT("child.pid");
	// The shell starts sleep in the background, saves its process id and waits, so that parent and
	// child are both alive when the termination comes.
	FProcHandle Handle = FPlatformProcess::CreateProc(TEXT("/bin/sh"),
		*FString::Printf(TEXT("-c 'sleep 60 & echo $! > \"%s\"; wait'"), *ChildPidFile), false, true, true, nullptr, 0, nullptr, nullptr);
	ASSERT_TRUE(Handle.IsValid());
	FString ChildPid;
	// The file can be seen before it is complete; the newline shows that the whole number has been
	// written.
	ASSERT_TRUE(PumpGameThreadUntil([&] { return FFileHelper::LoadFileToString(ChildPid, *ChildPidFile) && ChildPid.EndsWith(TEXT("\n")); }));
	const pid_t Child = FCString::Atoi(*ChildPid);
	ASSERT_GT(Child, 0);
	EXPECT_TRUE(FPlatformProcess::IsProcRunning(Handle));

	// The second argument extends the termination to the children.
	FPlatformProcess::TerminateProc(Handle, true);
	FPlatformProcess::WaitForProc(Handle);
	int32 ReturnCode = 0;
	ASSERT_TRUE(FPlatformProcess::GetProcReturnCode(Handle, &ReturnCode));
	EXPECT_EQ(ReturnCode, -15);
	// The orphaned sleep was signalled too.
	EXPECT_TRUE(PumpGameThreadUntil([&] { return !IsAlive(Child); }));
	FPlatformProcess::CloseProc(Handle);
}

TEST(FPlatformProcessTest, LaunchUrlRunsTheOpenerWithoutAShell)
{
	FScopedTempDirectory Temp;
	const FString Opener = Temp / TEXT("opener.sh");
	const FString Record = Temp / TEXT("opened.txt");
	// The doubled percent sign survives FString::Printf as a single one, so the script stores its
	// first argument exactly, without a newline.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(FString::Printf(TEXT("#!/bin/sh\nprintf '%%s' \"$1\" > \"%s\"\n"), *Record), *Opener));
	// The saved script needs execute permission before it can be started directly.
	chmod(TCHAR_TO_UTF8(*Opener), 0700);
	FScopedEnvironmentVariable OpenerVariable(TEXT("ORLIX_URL_OPENER"), *Opener);

	FString Error;
	// A shell would split this at the ampersand and run the part in parentheses, so an unchanged
	// record shows that none was involved.
	const TCHAR* Url = TEXT("https://example.com/a?b=1&c=$(id)");
	FPlatformProcess::LaunchURL(Url, nullptr, &Error);
	EXPECT_TRUE(Error.IsEmpty());
	FString Opened;
	// The redirection creates the file before printf fills it, so an empty file means waiting
	// longer.
	ASSERT_TRUE(PumpGameThreadUntil([&] { return FFileHelper::LoadFileToString(Opened, *Record) && !Opened.IsEmpty(); }));
	EXPECT_EQ(Opened, FString(Url));

	FLogCapture Log;
	FPlatformProcess::LaunchURL(TEXT("--help"), nullptr, &Error);
	EXPECT_FALSE(Error.IsEmpty()) << "an address that reads as an option is refused";

	FScopedEnvironmentVariable NoOpener(TEXT("ORLIX_URL_OPENER"), nullptr);
	// With no configured opener and a search path that holds only the temporary directory,
	// xdg-open cannot be found.
	FScopedEnvironmentVariable NoPath(TEXT("PATH"), *Temp.GetPath());
	FPlatformProcess::LaunchURL(TEXT("https://example.com"), nullptr, &Error);
	EXPECT_TRUE(Error.Contains(TEXT("xdg-open")));
	// One warning for the refused option and one for the missing opener.
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 2);
}

TEST(FPlatformProcessTest, AMappedProgramRunsItsSubstituteWithTheSameArguments)
{
	FScopedTempDirectory Temp;
	// The space in the name checks that the substitute's path is not split like a parameter
	// string.
	const FString Fake = Temp / TEXT("fake tool.sh");
	ASSERT_TRUE(FFileHelper::SaveStringToFile(TEXT("#!/bin/sh\nprintf '[%s]' \"$@\"\nexit 4\n"), *Fake));
	chmod(TCHAR_TO_UTF8(*Fake), 0700);
	const TCHAR* Missing = TEXT("/no/such/dir/tool");

	FPlatformProcess::SetProgramSubstituteForTesting(Missing, Fake);
	int32 ReturnCode = 0;
	FString StdOut;
	ASSERT_TRUE(FPlatformProcess::ExecProcess(Missing, TEXT("one 'two words'"), &ReturnCode, &StdOut, nullptr));
	EXPECT_EQ(ReturnCode, 4);
	EXPECT_EQ(StdOut, FString(TEXT("[one][two words]")));
	void* ReadPipe = nullptr;
	void* WritePipe = nullptr;
	ASSERT_TRUE(FPlatformProcess::CreatePipe(ReadPipe, WritePipe));
	// The mapping applies to CreateProc as well as to ExecProcess.
	FProcHandle Handle = FPlatformProcess::CreateProc(Missing, TEXT("x"), false, true, true, nullptr, 0, nullptr, WritePipe);
	ASSERT_TRUE(Handle.IsValid());
	EXPECT_EQ(ReadUntilExit(Handle, ReadPipe), FString(TEXT("[x]")));
	FPlatformProcess::CloseProc(Handle);
	FPlatformProcess::ClosePipe(ReadPipe, WritePipe);

	// An empty substitute removes the mapping, so the path fails again as a missing program.
	FPlatformProcess::SetProgramSubstituteForTesting(Missing, FString());
	FLogCapture Log;
	EXPECT_FALSE(FPlatformProcess::ExecProcess(Missing, TEXT(""), &ReturnCode, nullptr, nullptr)) << "the mapping is gone";
}

TEST(FPlatformMiscTest, ReadsAndSetsEnvironmentVariables)
{
	FScopedEnvironmentVariable Restore(TEXT("ORLIX_TEST_VARIABLE"), nullptr);
	EXPECT_TRUE(FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_TEST_VARIABLE")).IsEmpty());
	FPlatformMisc::SetEnvironmentVar(TEXT("ORLIX_TEST_VARIABLE"), TEXT("значение"));
	EXPECT_EQ(FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_TEST_VARIABLE")), FString(TEXT("значение")));
	FPlatformMisc::SetEnvironmentVar(TEXT("ORLIX_TEST_VARIABLE"), TEXT(""));
	// Asks the C library directly, because the wrapper returns an empty string for an unset
	// variable too.
	EXPECT_EQ(std::getenv("ORLIX_TEST_VARIABLE"), nullptr) << "an empty value removes the variable";

	FScopedTempDirectory Home;
	{
		FScopedEnvironmentVariable HomeVariable(TEXT("HOME"), *Home.GetPath());
		EXPECT_EQ(FString(FPlatformProcess::UserHomeDir()), Home.GetPath());
	}

	const FString LoginId = FPlatformMisc::GetLoginId();
	EXPECT_EQ(LoginId.Len(), 32);
	EXPECT_EQ(FPlatformMisc::GetLoginId(), LoginId) << "stable";
	// A value in this variable replaces the computed id and is returned as given, whatever its
	// length.
	FScopedEnvironmentVariable OtherLogin(TEXT("ORLIX_LOGIN_ID"), TEXT("someone-else"));
	EXPECT_EQ(FPlatformMisc::GetLoginId(), FString(TEXT("someone-else")));
	EXPECT_FALSE(FString(FPlatformProcess::ComputerName()).IsEmpty());
}
