// Edit sessions on the sample project: each input is a sequence of tool calls through the in-process tool path
// (graph import, edit, insert and layout; Blueprint structure and components; asset creation, renames, moves,
// copies and deletions; materials; widgets; state machines and animation assets). Each call is checked as it
// returns; then everything is saved, the project is closed (a fresh object table) and loaded again from its files,
// and checked against what was saved. A failure prints the session's log and aborts, so that libFuzzer keeps the
// input. docs/architecture.md lists the invariants.
//
// A session takes seconds and grows the editor's caches for the rest of the process, so the target runs with a
// longer timeout and without libFuzzer's leak check (which would take the caches for a leak and run each input
// twice), whatever the runner passes; the engine's console log stays off unless the session log is asked for.
// Inputs are mutated call by call (EditSessionMutator), at any length up to -max_len from the first mutation on, and
// kept for a new edge only (hit counts would make nearly every session new).
//
//   ORLIX_EDIT_SESSION_LOG=1           print every call and reply as it runs (with a single input: its readable log)
//   ORLIX_EDIT_SESSION_REPLAY=<log>    run the calls of a log (its JSON lines) as one session, then exit
//   ORLIX_EDIT_SESSION_FINDINGS=<dir>  do not abort: keep each failing input with its log in <dir> and go on
//
// Besides libFuzzer's statistics the run prints its own (EditSessionReach): a line when a tool or action first
// succeeds, every few sessions what the calls reached, the process's resident memory and its live objects, and less
// often how many calls of each tool and action were sent and succeeded (a batch tool counts as succeeded when one of
// its operations did), and both once more when the run ends by its time or its number of runs, so that a run's log
// shows whether every tool and action of the decoder succeeded and whether memory levels off.
#include "CoreMinimal.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "EditSessionMutator.h"
#include "EditSessionDecoder.h"
#include "EditSessionProject.h"
#include "EditSessionReach.h"
#include "EditSessionRun.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformTime.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "UObject/UObjectIterator.h"
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace
{
	FEditSessionProject Project;
	TArray<FEditSessionAsset> SampleAssets;
	FString FindingsDir;
	double StartSeconds = 0.0;
	int32 InputCount = 0;
	/** Sessions between two summaries of the run's statistics, and between two lines of each tool and action's counts. */
	constexpr int32 SessionsPerSummary = 25;
	constexpr int32 SessionsPerCounts = 250;
	TUniquePtr<FEditSessionReach> Reach;

	/** The process's resident memory in MiB, from /proc/self/statm. */
	double ResidentMiB()
	{
		long Pages = 0;
		long Resident = 0;
		FILE* Statm = fopen("/proc/self/statm", "r");
		if (Statm)
		{
			if (fscanf(Statm, "%ld %ld", &Pages, &Resident) != 2)
			{
				Resident = 0;
			}
			fclose(Statm);
		}
		return static_cast<double>(Resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
	}

	/** The summary line, and with bCounts each tool and action's counts. */
	void PrintSummary(bool bCounts)
	{
		int32 Objects = 0;
		for (TObjectIterator<UObject> It(RF_NoFlags); It; ++It)
		{
			++Objects;
		}
		fprintf(stderr, "EDIT SESSION STATS after %d sessions, %.0f s: resident %.1f MiB, %d live objects; %s\n", InputCount, FPlatformTime::Seconds() - StartSeconds,
			ResidentMiB(), Objects, TCHAR_TO_UTF8(*Reach->Summary()));
		if (bCounts)
		{
			fprintf(stderr, "EDIT SESSION COUNTS after %d sessions (succeeded/sent): %s\n", InputCount, TCHAR_TO_UTF8(*Reach->SuccessCounts()));
		}
	}

	void PrintStatistics()
	{
		for (const FString& First : Reach->TakeFirstSuccesses())
		{
			fprintf(stderr, "EDIT SESSION REACH: %s succeeded for the first time (session %d)\n", TCHAR_TO_UTF8(*First), InputCount);
		}
		if (InputCount % SessionsPerSummary == 0)
		{
			PrintSummary(InputCount % SessionsPerCounts == 0);
		}
	}

	/** The sample's assets and their kinds, as the asset registry lists them. */
	TArray<FEditSessionAsset> ReadSampleAssets()
	{
		TArray<FEditSessionAsset> Assets;
		Project.Open();
		IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
		for (const FString& Package : Project.PackagesOnDisk())
		{
			TArray<FAssetData> Found;
			Registry.GetAssetsByPackageName(FName(*Package), Found, true, true);
			const FString Class = Found.IsEmpty() ? FString() : Found[0].AssetClassPath.GetAssetName().ToString();
			Assets.Add({Package, FEditSessionLedger::KindOfClass(Class)});
		}
		FString Leftovers;
		if (!Project.Close(Leftovers))
		{
			fprintf(stderr, "The sample project could not be closed:\n%s\n", TCHAR_TO_UTF8(*Leftovers));
			abort();
		}
		return Assets;
	}

	/** Keeps the input and the log of a failed session in the findings folder, named by the seconds since the start. */
	void KeepFinding(const FEditSessionRun& Run, const uint8* Data, size_t Size)
	{
		const double Seconds = FPlatformTime::Seconds() - StartSeconds;
		const FString Name = FindingsDir / FString::Printf(TEXT("%06d-%d-%d"), static_cast<int32>(Seconds), static_cast<int32>(getpid()), InputCount);
		FFileHelper::SaveArrayToFile(TArrayView<const uint8>(Data, static_cast<int32>(Size)), *(Name + TEXT(".input")));
		FFileHelper::SaveStringToFile(Run.Describe(), *(Name + TEXT(".log")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		fprintf(stderr, "EDIT SESSION FINDING after %.0f s (input %d): %s\n", Seconds, InputCount, TCHAR_TO_UTF8(*Run.GetFailures()[0].Invariant));
	}

	/** Appends the libFuzzer options a whole session needs: later options win over what the runner gave. */
	void AddSessionOptions(int* Argc, char*** Argv)
	{
		static char Timeout[] = "-timeout=120";
		static char NoLeakCheck[] = "-detect_leaks=0";
		// The default length control would keep new inputs at a few bytes for minutes: too short for one call.
		static char FullLength[] = "-len_control=0";
		// A session is new for an edge of the plug-in it reaches first, not for running a loop of it more often.
		static char EdgesOnly[] = "-use_counters=0";
		static std::vector<char*> Arguments;
		Arguments.assign(*Argv, *Argv + *Argc);
		Arguments.push_back(Timeout);
		Arguments.push_back(NoLeakCheck);
		Arguments.push_back(FullLength);
		Arguments.push_back(EdgesOnly);
		*Argc = static_cast<int>(Arguments.size());
		Arguments.push_back(nullptr);
		*Argv = Arguments.data();
	}

	int ReplayLog(const FString& LogFile)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *LogFile))
		{
			fprintf(stderr, "Cannot read %s\n", TCHAR_TO_UTF8(*LogFile));
			return 2;
		}
		FEditSessionRun Run(Project, SampleAssets);
		Run.RunLog(Text);
		fprintf(stderr, "%s", TCHAR_TO_UTF8(*Run.Describe()));
		return Run.GetFailures().IsEmpty() ? 0 : 1;
	}
}

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
	AddSessionOptions(Argc, Argv);
	const bool bVerbose = !FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_EDIT_SESSION_LOG")).IsEmpty();
	if (!bVerbose)
	{
		setenv("ORLIX_QUIET_LOG", "1", 0);
	}
	Project.Initialize(TEXT(ORLIX_SOURCE_DIR "/Samples/DemoProject"));
	SampleAssets = ReadSampleAssets();
	FEditSessionRun::SetVerbose(bVerbose);
	FindingsDir = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_EDIT_SESSION_FINDINGS"));
	if (!FindingsDir.IsEmpty())
	{
		IFileManager::Get().MakeDirectory(*FindingsDir, true);
	}
	const FString Replay = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_EDIT_SESSION_REPLAY"));
	if (!Replay.IsEmpty())
	{
		exit(ReplayLog(Replay));
	}
	Reach = MakeUnique<FEditSessionReach>(FEditSessionDecoder::Vocabulary());
	FEditSessionRun::SetReach(Reach.Get());
	// A run that ends by its time or its number of runs (not by an interrupt) says at last what it reached.
	atexit([] { PrintSummary(true); });
	StartSeconds = FPlatformTime::Seconds();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	++InputCount;
	FEditSessionRun Run(Project, SampleAssets);
	Run.RunInput(Data, Size);
	PrintStatistics();
	if (Run.GetFailures().IsEmpty())
	{
		return 0;
	}
	if (!FindingsDir.IsEmpty())
	{
		KeepFinding(Run, Data, Size);
		return 0;
	}
	fprintf(stderr, "%s", TCHAR_TO_UTF8(*Run.Describe()));
	abort();
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* Data, size_t Size, size_t MaxSize, unsigned int Seed)
{
	return EditSessionMutator::Mutate(Data, Size, MaxSize, Seed);
}

extern "C" size_t LLVMFuzzerCustomCrossOver(const uint8_t* First, size_t FirstSize, const uint8_t* Second, size_t SecondSize, uint8_t* Out, size_t MaxOutSize,
	unsigned int Seed)
{
	return EditSessionMutator::CrossOver(First, FirstSize, Second, SecondSize, Out, MaxOutSize, Seed);
}
