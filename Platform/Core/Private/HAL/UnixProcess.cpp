/*
 * Starts, watches and ends child processes, exchanges data with them through pipes, and opens URLs
 * with the desktop's opener. CreateProc, ExecProcess and OpenWithDesktop fill in an FSpawnRequest
 * and pass it to Spawn; the resulting process is then tracked by an FProcState or, when nobody
 * holds a handle, by the shared FOrphans list. An ended child has to be reaped exactly once, and
 * these two divide that duty between them. Handles from CreateProc go back through CloseProc, and
 * pipes from CreatePipe through ClosePipe.
 */
#include "HAL/PlatformProcess.h"
#include "CoreMinimal.h"
#include "HAL/PlatformMisc.h"
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

// Tracks one child process until it has been reaped and then keeps its result. The mutex lets
// several threads ask about the same child while only one of them collects its status.
struct FProcState
{
	explicit FProcState(pid_t InProcessId) : ProcessId(InProcessId) {}
	~FProcState();

	// Reaps the process if it has ended (or, with bBlock, once it ends); true when it has ended.
	bool Reap(bool bBlock)
	{
		std::lock_guard Lock(Mutex);
		// After reaping, the system may give the id to another process, so waitpid must not be
		// called with it again.
		if (bReaped)
		{
			return true;
		}
		int Status = 0;
		pid_t Result;
		do
		{
			Result = waitpid(ProcessId, &Status, bBlock ? 0 : WNOHANG);
		} while (Result < 0 && errno == EINTR);
		// Zero comes only from the WNOHANG form and means that the child is still running.
		if (Result == 0)
		{
			return false;
		}
		bReaped = true;
		// A normal exit gives its exit code, and death by a signal gives the negative signal
		// number: exit(3) yields 3, SIGTERM yields -15. If waitpid itself failed the status is
		// unknown and -1 is stored.
		ReturnCode = Result < 0 ? -1 : (WIFEXITED(Status) ? WEXITSTATUS(Status) : (WIFSIGNALED(Status) ? -WTERMSIG(Status) : -1));
		return true;
	}

	const pid_t ProcessId;
	std::mutex Mutex;
	bool bReaped = false;
	int32 ReturnCode = -1;
};

namespace
{
	// Writing to a pipe whose reader has gone fails with EPIPE instead of ending the process, as the
	// engine arranges on its POSIX platforms. Children start with the default again.
	const bool bSigPipeIgnored = [] {
		// An ignored signal stays ignored across exec, which is why Spawn has to set the signals
		// back to their defaults for the child.
		signal(SIGPIPE, SIG_IGN);
		return true;
	}();

	// Children whose handles went away before they ended; reaped as later process calls come by.
	struct FOrphans
	{
		std::mutex Mutex;
		std::vector<pid_t> ProcessIds;

		static FOrphans& Get()
		{
			// Never deleted, so an FProcState destroyed during shutdown can still add its process
			// here.
			static FOrphans* Orphans = new FOrphans();
			return *Orphans;
		}

		void ReapEnded()
		{
			std::lock_guard Lock(Mutex);
			// Zero means still running, and the entry stays. Both a reaped child and an error,
			// such as an id that is no longer a child of this process, remove it.
			std::erase_if(ProcessIds, [](pid_t ProcessId) { return waitpid(ProcessId, nullptr, WNOHANG) != 0; });
		}
	};

	// One end of a pipe. Bytes of a UTF-8 character cut by a read wait here for the rest.
	struct FPipeHandle
	{
		explicit FPipeHandle(int32 InDescriptor) : Descriptor(InDescriptor) {}
		// The handle owns its descriptor. Deleting the write end is what lets the reader see the
		// end of the data, once no other process holds that end open.
		~FPipeHandle() { close(Descriptor); }

		const int32 Descriptor;
		std::string PendingUtf8;
	};

	// Pipe has to be a pointer from CreatePipe; the cast cannot check it.
	int32 PipeDescriptor(void* Pipe) { return static_cast<FPipeHandle*>(Pipe)->Descriptor; }

	// Splits like a POSIX shell without expansions: whitespace separates words, single quotes keep text
	// as is, double quotes keep text but a backslash still escapes '"', '\\', '$' and '`', and outside
	// quotes a backslash escapes any character.
	std::vector<std::string> SplitArguments(const FString& Parms)
	{
		const std::string Text = TCHAR_TO_UTF8(*Parms);
		std::vector<std::string> Arguments;
		std::string Current;
		// Kept apart from Current, which may be empty inside a word: the text '' has to produce an
		// empty argument, not none.
		bool bInWord = false;
		for (size_t Index = 0; Index < Text.size(); ++Index)
		{
			const char C = Text[Index];
			if (C == ' ' || C == '\t' || C == '\n' || C == '\r')
			{
				if (bInWord)
				{
					Arguments.push_back(std::move(Current));
					// A moved-from string has no defined contents, so it is cleared before the
					// next word starts.
					Current.clear();
					bInWord = false;
				}
				continue;
			}
			bInWord = true;
			if (C == '\'')
			{
				const size_t Close = Text.find('\'', Index + 1);
				// A quote that is never closed takes the rest of the text. Quoted and plain pieces
				// without a space between them join into one word: a'b c'd becomes "ab cd".
				const size_t End = Close == std::string::npos ? Text.size() : Close;
				Current.append(Text, Index + 1, End - Index - 1);
				Index = End;
			}
			else if (C == '"')
			{
				for (++Index; Index < Text.size() && Text[Index] != '"'; ++Index)
				{
					const char Next = Index + 1 < Text.size() ? Text[Index + 1] : 0;
					// Only the four listed characters lose their backslash. In "a\"b\n" the quote
					// is unescaped, while the backslash before n stays in the argument.
					if (Text[Index] == '\\' && (Next == '"' || Next == '\\' || Next == '$' || Next == '`'))
					{
						++Index;
					}
					Current.push_back(Text[Index]);
				}
			}
			else if (C == '\\' && Index + 1 < Text.size())
			{
				Current.push_back(Text[++Index]);
			}
			else
			{
				Current.push_back(C);
			}
		}
		if (bInWord)
		{
			Arguments.push_back(std::move(Current));
		}
		return Arguments;
	}

	// Describes one process to start. A stream left at -1 is inherited from this process unless
	// bNullStdIn covers it. The descriptors are only borrowed: Spawn closes none of them, so the
	// caller has to.
	struct FSpawnRequest
	{
		std::string Program;
		std::vector<std::string> Arguments;
		std::string WorkingDirectory;
		int32 StdIn = -1;
		int32 StdOut = -1;
		int32 StdErr = -1;
		bool bNullStdIn = false;
		bool bNewSession = false;
	};

	// Programs that tests have mapped to a stand-in (SetProgramSubstituteForTesting).
	struct FProgramSubstitutes
	{
		std::mutex Mutex;
		std::map<std::string, std::string> ByProgram;

		static FProgramSubstitutes& Get()
		{
			static FProgramSubstitutes* Substitutes = new FProgramSubstitutes();
			return *Substitutes;
		}

		std::string Resolve(const std::string& Program)
		{
			std::lock_guard Lock(Mutex);
			const auto Found = ByProgram.find(Program);
			// The name has to match exactly as the caller wrote it; a program without an entry is
			// returned unchanged.
			return Found == ByProgram.end() ? Program : Found->second;
		}
	};

	// posix_spawnp, so nothing runs in the child between fork and exec.
	pid_t Spawn(const FSpawnRequest& InRequest)
	{
		// The copy takes the substituted program name and also holds the strings that Argv points
		// into, so it has to live until posix_spawnp has returned.
		FSpawnRequest Request = InRequest;
		Request.Program = FProgramSubstitutes::Get().Resolve(InRequest.Program);
		posix_spawn_file_actions_t Actions;
		posix_spawnattr_t Attributes;
		posix_spawn_file_actions_init(&Actions);
		posix_spawnattr_init(&Attributes);
		if (Request.bNullStdIn)
		{
			// File actions run in the order in which they were added, so a StdIn descriptor given
			// as well would replace /dev/null.
			posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
		}
		const std::pair<int32, int32> Redirects[] = {{Request.StdIn, STDIN_FILENO}, {Request.StdOut, STDOUT_FILENO}, {Request.StdErr, STDERR_FILENO}};
		for (const auto& [From, To] : Redirects)
		{
			if (From >= 0)
			{
				// The duplicate does not inherit close-on-exec, so the child keeps its standard
				// streams while the original pipe descriptors close when the program starts.
				posix_spawn_file_actions_adddup2(&Actions, From, To);
			}
		}
		if (!Request.WorkingDirectory.empty())
		{
			posix_spawn_file_actions_addchdir_np(&Actions, Request.WorkingDirectory.c_str());
		}
		if (Request.bNewSession)
		{
			// A new session separates the child from this process's terminal and process group.
			posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETSID);
		}
		// The child starts with default signal handling and an empty signal mask.
		sigset_t Signals;
		sigemptyset(&Signals);
		posix_spawnattr_setsigmask(&Attributes, &Signals);
		// The set can be reused for its second purpose because the attributes have already taken
		// their copy of the empty mask.
		sigfillset(&Signals);
		posix_spawnattr_setsigdefault(&Attributes, &Signals);
		short Flags = 0;
		posix_spawnattr_getflags(&Attributes, &Flags);
		// Setting flags replaces the earlier ones, so they are read back first; otherwise
		// POSIX_SPAWN_SETSID would be lost.
		posix_spawnattr_setflags(&Attributes, Flags | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

		std::vector<char*> Argv;
		// By convention the first argument is the program itself, and the list has to end with a
		// null pointer.
		Argv.push_back(const_cast<char*>(Request.Program.c_str()));
		for (const std::string& Argument : Request.Arguments)
		{
			Argv.push_back(const_cast<char*>(Argument.c_str()));
		}
		Argv.push_back(nullptr);

		pid_t ProcessId = -1;
		// Looks a name without a slash up on PATH. Failure is reported by the returned error
		// number and not through errno, hence strerror(Error) below.
		const int Error = posix_spawnp(&ProcessId, Request.Program.c_str(), &Actions, &Attributes, Argv.data(), environ);
		posix_spawn_file_actions_destroy(&Actions);
		posix_spawnattr_destroy(&Attributes);
		if (Error != 0)
		{
			UE_LOG(LogCore, Warning, TEXT("Could not start '%hs': %hs"), Request.Program.c_str(), strerror(Error));
			return -1;
		}
		return ProcessId;
	}

	// Parent of each process, from /proc.
	std::vector<std::pair<pid_t, pid_t>> ListParents()
	{
		std::vector<std::pair<pid_t, pid_t>> Result;
		DIR* Proc = opendir("/proc");
		if (Proc == nullptr)
		{
			return Result;
		}
		while (const dirent* Entry = readdir(Proc))
		{
			char* End = nullptr;
			const long ProcessId = std::strtol(Entry->d_name, &End, 10);
			// Processes are the entries whose names consist entirely of digits; others, such as
			// "self", are skipped.
			if (End == Entry->d_name || *End != 0)
			{
				continue;
			}
			FILE* Stat = std::fopen((std::string("/proc/") + Entry->d_name + "/stat").c_str(), "r");
			// The process may have ended since its folder was listed, in which case it is left
			// out.
			if (Stat == nullptr)
			{
				continue;
			}
			char Buffer[512] = {};
			const size_t Read = std::fread(Buffer, 1, sizeof(Buffer) - 1, Stat);
			std::fclose(Stat);
			// "pid (name) state ppid ...": the name may hold spaces and parentheses.
			const char* NameEnd = std::strrchr(Buffer, ')');
			int ParentId = 0;
			// Scanning starts after the last ")". For "42 (a) b) S 7" the remainder is " S 7", so
			// the state is skipped and the parent is 7.
			if (Read > 0 && NameEnd && std::sscanf(NameEnd + 1, " %*c %d", &ParentId) == 1)
			{
				Result.emplace_back(static_cast<pid_t>(ProcessId), static_cast<pid_t>(ParentId));
			}
		}
		closedir(Proc);
		return Result;
	}

	// Adds the children of Root, each followed by its own descendants; Root itself is not added.
	// With the pairs 20 under 10 and 30 under 20, a Root of 10 gives 20 and 30.
	void CollectDescendants(pid_t Root, const std::vector<std::pair<pid_t, pid_t>>& Parents, std::vector<pid_t>& Out)
	{
		for (const auto& [ProcessId, ParentId] : Parents)
		{
			if (ParentId == Root)
			{
				Out.push_back(ProcessId);
				CollectDescendants(ProcessId, Parents, Out);
			}
		}
	}

	std::string FindOnPath(const char* Program)
	{
		const char* Path = std::getenv("PATH");
		std::string Directories = Path ? Path : "/usr/bin:/bin";
		size_t Start = 0;
		while (Start <= Directories.size())
		{
			// find returns npos after the last separator, and the minimum turns that into the end
			// of the text, so the last folder is tried like the others.
			const size_t End = std::min(Directories.find(':', Start), Directories.size());
			const std::string Candidate = Directories.substr(Start, End - Start) + "/" + Program;
			// Empty entries are skipped: "/usr/bin::/bin" tries only the two named folders.
			if (End > Start && access(Candidate.c_str(), X_OK) == 0)
			{
				return Candidate;
			}
			Start = End + 1;
		}
		return std::string();
	}

	// Starts the opener program with Target as its single argument and does not wait for it. The
	// result therefore says whether the opener could be started, not whether it managed to open
	// the target. Failures are logged and also copied to Error when it is given.
	bool OpenWithDesktop(const TCHAR* Target, FString* Error)
	{
		const auto Fail = [Error](const FString& Message) {
			UE_LOG(LogCore, Warning, TEXT("%s"), *Message);
			if (Error)
			{
				*Error = Message;
			}
			return false;
		};
		// A target that begins with "-" would be taken by the opener as an option and not as
		// something to open.
		if (Target == nullptr || *Target == 0 || *Target == '-')
		{
			return Fail(FString::Printf(TEXT("Refusing to open '%s'"), Target ? Target : TEXT("")));
		}
		const FString Override = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_URL_OPENER"));
		const std::string Opener = Override.IsEmpty() ? FindOnPath("xdg-open") : std::string(TCHAR_TO_UTF8(*Override));
		if (Opener.empty())
		{
			return Fail(FString::Printf(TEXT("No application to open '%s' (xdg-open is not installed)"), Target));
		}
		FSpawnRequest Request;
		Request.Program = Opener;
		// Added directly and not through SplitArguments, so spaces and quotes in the target stay
		// part of one argument.
		Request.Arguments.push_back(TCHAR_TO_UTF8(Target));
		Request.bNullStdIn = true;
		Request.bNewSession = true;
		const pid_t ProcessId = Spawn(Request);
		if (ProcessId < 0)
		{
			return Fail(FString::Printf(TEXT("Could not start '%hs' for '%s'"), Opener.c_str(), Target));
		}
		std::lock_guard Lock(FOrphans::Get().Mutex);
		// No handle goes back to the caller, so the child is listed here; otherwise nobody would
		// reap it after it ends.
		FOrphans::Get().ProcessIds.push_back(ProcessId);
		return true;
	}
}

FProcState::~FProcState()
{
	// Does not wait. A child that is still running continues, and its id moves to the orphan list
	// so that a later CreateProc or CloseProc can reap it.
	if (!Reap(false))
	{
		std::lock_guard Lock(FOrphans::Get().Mutex);
		FOrphans::Get().ProcessIds.push_back(ProcessId);
	}
}

FProcHandle FUnixPlatformProcess::CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached, bool bLaunchHidden, bool bLaunchReallyHidden,
	uint32* OutProcessID, int32 PriorityModifier, const TCHAR* OptionalWorkingDirectory, void* PipeWriteChild, void* PipeReadChild)
{
	return CreateProc(URL, Parms, bLaunchDetached, bLaunchHidden, bLaunchReallyHidden, OutProcessID, PriorityModifier, OptionalWorkingDirectory,
		PipeWriteChild, PipeReadChild, nullptr);
}

FProcHandle FUnixPlatformProcess::CreateProc(const TCHAR* URL, const TCHAR* Parms, bool bLaunchDetached, bool bLaunchHidden, bool bLaunchReallyHidden,
	uint32* OutProcessID, int32 PriorityModifier, const TCHAR* OptionalWorkingDirectory, void* PipeWriteChild, void* PipeReadChild, void* PipeStdErrChild)
{
	// Collects abandoned children that have ended meanwhile, so they do not pile up as zombies.
	FOrphans::Get().ReapEnded();
	FSpawnRequest Request;
	Request.Program = TCHAR_TO_UTF8(URL);
	Request.Arguments = SplitArguments(Parms ? FString(Parms) : FString());
	Request.WorkingDirectory = OptionalWorkingDirectory ? TCHAR_TO_UTF8(OptionalWorkingDirectory) : "";
	// The pipe names are seen from the child: what it reads from becomes its standard input, and
	// what it writes to becomes its standard output.
	Request.StdIn = PipeReadChild ? PipeDescriptor(PipeReadChild) : -1;
	Request.StdOut = PipeWriteChild ? PipeDescriptor(PipeWriteChild) : -1;
	// Without a pipe of its own, error output goes wherever standard output goes: into the same
	// pipe or, at -1, to the inherited stream.
	Request.StdErr = PipeStdErrChild ? PipeDescriptor(PipeStdErrChild) : Request.StdOut;
	Request.bNewSession = bLaunchDetached;
	const pid_t ProcessId = Spawn(Request);
	if (ProcessId < 0)
	{
		return FProcHandle();
	}
	// The modifier is limited to -2 to 2 and turned into a nice value, where lower means more
	// priority: 1 gives -5, -2 gives 10, and 5 is treated as 2 and gives -10.
	if (PriorityModifier != 0)
	{
		// Raising priority needs privileges; a refusal leaves the default.
		setpriority(PRIO_PROCESS, ProcessId, FMath::Clamp(PriorityModifier, -2, 2) * -5);
	}
	if (OutProcessID)
	{
		*OutProcessID = static_cast<uint32>(ProcessId);
	}
	// The caller's handle now refers to this state, which CloseProc deletes.
	return FProcHandle(new FProcState(ProcessId));
}

void FUnixPlatformProcess::SetProgramSubstituteForTesting(const FString& Program, const FString& Substitute)
{
	FProgramSubstitutes& Substitutes = FProgramSubstitutes::Get();
	std::lock_guard Lock(Substitutes.Mutex);
	// An empty substitute removes the mapping, so the real program runs again.
	if (Substitute.IsEmpty())
	{
		Substitutes.ByProgram.erase(TCHAR_TO_UTF8(*Program));
	}
	else
	{
		Substitutes.ByProgram[TCHAR_TO_UTF8(*Program)] = TCHAR_TO_UTF8(*Substitute);
	}
}

bool FUnixPlatformProcess::IsProcRunning(FProcHandle& ProcessHandle)
{
	// Asking also reaps a child that has ended. The result stays in the FProcState, so
	// GetProcReturnCode still works afterwards.
	return ProcessHandle.IsValid() && !ProcessHandle.GetProcessInfo()->Reap(false);
}

void FUnixPlatformProcess::WaitForProc(FProcHandle& ProcessHandle)
{
	if (ProcessHandle.IsValid())
	{
		ProcessHandle.GetProcessInfo()->Reap(true);
	}
}

bool FUnixPlatformProcess::GetProcReturnCode(FProcHandle& ProcHandle, int32* ReturnCode)
{
	// Gives false while the child is running. Once Reap has returned true, ReturnCode no longer
	// changes and can be read without the lock.
	if (!ProcHandle.IsValid() || !ProcHandle.GetProcessInfo()->Reap(false))
	{
		return false;
	}
	if (ReturnCode)
	{
		*ReturnCode = ProcHandle.GetProcessInfo()->ReturnCode;
	}
	return true;
}

void FUnixPlatformProcess::TerminateProc(FProcHandle& ProcessHandle, bool KillTree)
{
	// A child that has ended gets no signal, because its id may already belong to another process.
	if (!ProcessHandle.IsValid() || ProcessHandle.GetProcessInfo()->Reap(false))
	{
		return;
	}
	std::vector<pid_t> Targets{ProcessHandle.GetProcessInfo()->ProcessId};
	if (KillTree)
	{
		// The tree is recorded before any signal is sent: when a parent dies its children get a
		// new parent and could no longer be found through it.
		CollectDescendants(ProcessHandle.GetProcessInfo()->ProcessId, ListParents(), Targets);
	}
	for (const pid_t Target : Targets)
	{
		// SIGTERM only asks a process to end, and it may take time or ignore the request. A caller
		// that needs it gone has to follow up with WaitForProc or IsProcRunning.
		kill(Target, SIGTERM);
	}
}

void FUnixPlatformProcess::CloseProc(FProcHandle& ProcessHandle)
{
	// The destructor reaps the child or passes it to the orphan list, so closing a handle neither
	// ends the process nor waits for it. Reset then keeps the handle from pointing to the deleted
	// state.
	delete ProcessHandle.GetProcessInfo();
	ProcessHandle.Reset();
	FOrphans::Get().ReapEnded();
}

// Runs a program to its end and collects its two output streams. True means that the program was
// started, whatever its exit code; false means that a pipe or the start itself failed, and the
// output parameters are then left as they were.
bool FUnixPlatformProcess::ExecProcess(const TCHAR* URL, const TCHAR* Params, int32* OutReturnCode, FString* OutStdOut, FString* OutStdErr,
	const TCHAR* OptionalWorkingDirectory, bool bShouldEndWithParentProcess)
{
	int32 OutPipe[2];
	int32 ErrPipe[2];
	if (pipe2(OutPipe, O_CLOEXEC) != 0)
	{
		return false;
	}
	if (pipe2(ErrPipe, O_CLOEXEC) != 0)
	{
		close(OutPipe[0]);
		close(OutPipe[1]);
		return false;
	}
	FSpawnRequest Request;
	Request.Program = TCHAR_TO_UTF8(URL);
	Request.Arguments = SplitArguments(Params ? FString(Params) : FString());
	Request.WorkingDirectory = OptionalWorkingDirectory ? TCHAR_TO_UTF8(OptionalWorkingDirectory) : "";
	Request.StdOut = OutPipe[1];
	Request.StdErr = ErrPipe[1];
	Request.bNullStdIn = true;
	const pid_t ProcessId = Spawn(Request);
	// This process has to give up its copies of the write ends. While one of them is open the read
	// ends never report the end of the data, and the loop below would not finish.
	close(OutPipe[1]);
	close(ErrPipe[1]);
	if (ProcessId < 0)
	{
		close(OutPipe[0]);
		close(ErrPipe[0]);
		return false;
	}

	std::string Output[2];
	// Both pipes are watched together. Reading one to its end first could block forever if the
	// child filled the other pipe and waited for it to be emptied.
	pollfd Polls[2] = {{OutPipe[0], POLLIN, 0}, {ErrPipe[0], POLLIN, 0}};
	int32 OpenCount = 2;
	while (OpenCount > 0)
	{
		if (poll(Polls, 2, -1) < 0)
		{
			if (errno == EINTR)
			{
				continue;
			}
			break;
		}
		for (int32 Index = 0; Index < 2; ++Index)
		{
			// Other events count as well as POLLIN: when the child closes its end there may only
			// be a hang-up, and read then returns 0.
			if (Polls[Index].fd < 0 || Polls[Index].revents == 0)
			{
				continue;
			}
			char Buffer[4096];
			const ssize_t Count = read(Polls[Index].fd, Buffer, sizeof(Buffer));
			if (Count > 0)
			{
				Output[Index].append(Buffer, Count);
			}
			else if (Count == 0 || errno != EINTR)
			{
				close(Polls[Index].fd);
				// poll ignores negative descriptors, so a finished stream stays in the array
				// without waking the loop.
				Polls[Index].fd = -1;
				--OpenCount;
			}
		}
	}
	for (const pollfd& Poll : Polls)
	{
		// Only reached with open descriptors if poll failed and the loop was left early.
		if (Poll.fd >= 0)
		{
			close(Poll.fd);
		}
	}

	FProcState State(ProcessId);
	// Waits for the exit even if the child closed its streams earlier. The destructor of State
	// then finds it reaped and adds nothing to the orphan list.
	State.Reap(true);
	if (OutReturnCode)
	{
		*OutReturnCode = State.ReturnCode;
	}
	if (OutStdOut)
	{
		*OutStdOut = FString(UE::Core::Utf8ToUtf16(Output[0].data(), static_cast<int32>(Output[0].size())));
	}
	if (OutStdErr)
	{
		*OutStdErr = FString(UE::Core::Utf8ToUtf16(Output[1].data(), static_cast<int32>(Output[1].size())));
	}
	return true;
}

bool FUnixPlatformProcess::CreatePipe(void*& ReadPipe, void*& WritePipe, bool bWritePipeLocal)
{
	int32 Descriptors[2];
	if (pipe2(Descriptors, O_CLOEXEC) != 0)
	{
		return false;
	}
	// Only this process's end of a child's output is non-blocking; the child's ends behave as usual.
	if (!bWritePipeLocal)
	{
		// The existing flags are read and extended. Without O_NONBLOCK, ReadPipeToArray would wait
		// inside read until the child writes again or closes its end.
		fcntl(Descriptors[0], F_SETFL, fcntl(Descriptors[0], F_GETFL) | O_NONBLOCK);
	}
	ReadPipe = new FPipeHandle(Descriptors[0]);
	WritePipe = new FPipeHandle(Descriptors[1]);
	return true;
}

void FUnixPlatformProcess::ClosePipe(void* ReadPipe, void* WritePipe)
{
	// Deleting a null pointer does nothing, so either end may be closed on its own.
	delete static_cast<FPipeHandle*>(ReadPipe);
	delete static_cast<FPipeHandle*>(WritePipe);
}

// Replaces Output with whatever is in the pipe right now. False covers an empty pipe, a closed one
// and a read error alike, so it does not show that the child has ended; IsProcRunning answers
// that.
bool FUnixPlatformProcess::ReadPipeToArray(void* ReadPipe, TArray<uint8>& Output)
{
	Output.Reset();
	if (ReadPipe == nullptr)
	{
		return false;
	}
	uint8 Buffer[4096];
	for (;;)
	{
		const ssize_t Count = read(PipeDescriptor(ReadPipe), Buffer, sizeof(Buffer));
		if (Count > 0)
		{
			Output.Append(Buffer, static_cast<int32>(Count));
			continue;
		}
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		break;
	}
	return Output.Num() > 0;
}

FString FUnixPlatformProcess::ReadPipe(void* ReadPipe)
{
	TArray<uint8> Bytes;
	if (!ReadPipeToArray(ReadPipe, Bytes))
	{
		return FString();
	}
	FPipeHandle& Pipe = *static_cast<FPipeHandle*>(ReadPipe);
	Pipe.PendingUtf8.append(reinterpret_cast<const char*>(Bytes.GetData()), Bytes.Num());
	// Keep the bytes of a character that is not complete yet.
	size_t Complete = Pipe.PendingUtf8.size();
	// A UTF-8 character has at most four bytes, so an incomplete one shows its first byte within
	// the last three. If the data ends in E2 82, the step back passes 82 and finds E2, which needs
	// three bytes but has two, so both are held back.
	for (size_t Back = 1; Back <= 3 && Back <= Pipe.PendingUtf8.size(); ++Back)
	{
		const uint8 Byte = static_cast<uint8>(Pipe.PendingUtf8[Pipe.PendingUtf8.size() - Back]);
		if ((Byte & 0xC0) == 0x80)
		{
			continue;
		}
		// The first byte tells the length of its character. If all of it has arrived, Complete
		// keeps covering the whole buffer.
		const size_t Needed = Byte >= 0xF0 ? 4 : Byte >= 0xE0 ? 3 : Byte >= 0xC0 ? 2 : 1;
		if (Needed > Back)
		{
			Complete = Pipe.PendingUtf8.size() - Back;
		}
		break;
	}
	FString Result(UE::Core::Utf8ToUtf16(Pipe.PendingUtf8.data(), static_cast<int32>(Complete)));
	Pipe.PendingUtf8.erase(0, Complete);
	return Result;
}

bool FUnixPlatformProcess::WritePipe(void* WritePipe, const FString& Message, FString* OutWritten)
{
	if (WritePipe == nullptr || Message.IsEmpty())
	{
		return false;
	}
	// A line break is added to each message, and it counts towards what OutWritten reports.
	const std::string Line = std::string(TCHAR_TO_UTF8(*Message)) + "\n";
	int32 Written = 0;
	const bool bOk = FUnixPlatformProcess::WritePipe(WritePipe, reinterpret_cast<const uint8*>(Line.data()), static_cast<int32>(Line.size()), &Written);
	if (OutWritten)
	{
		*OutWritten = FString(UE::Core::Utf8ToUtf16(Line.data(), Written));
	}
	return bOk;
}

// Repeats partial writes until all the data is out or an error occurs. True means that everything
// was written; after an error OutDataLength tells how much got through, while unusable input
// returns early and leaves it unchanged.
bool FUnixPlatformProcess::WritePipe(void* WritePipe, const uint8* Data, const int32 DataLength, int32* OutDataLength)
{
	if (WritePipe == nullptr || Data == nullptr || DataLength <= 0)
	{
		return false;
	}
	int32 Written = 0;
	while (Written < DataLength)
	{
		const ssize_t Count = write(PipeDescriptor(WritePipe), Data + Written, DataLength - Written);
		if (Count < 0 && errno == EINTR)
		{
			continue;
		}
		// A reader that has gone ends the loop here with EPIPE, because SIGPIPE is ignored in this
		// process.
		if (Count <= 0)
		{
			break;
		}
		Written += static_cast<int32>(Count);
	}
	if (OutDataLength)
	{
		*OutDataLength = Written;
	}
	return Written == DataLength;
}

void FUnixPlatformProcess::LaunchURL(const TCHAR* URL, const TCHAR* Parms, FString* Error)
{
	if (Error)
	{
		// Emptied first, so text in Error after the call means that this call failed.
		Error->Empty();
	}
	if (OpenWithDesktop(URL, Error))
	{
		UE_LOG(LogCore, Log, TEXT("Opened URL %s"), URL);
	}
}
