#pragma once

// One edit session: the calls of one input (or of a replayed log) on a fresh copy of the sample project, each
// checked as it returns, then everything saved, the project closed and opened again from its files, and the
// reopened project checked against what was saved; then what was loaded saved once more (the same files) and loaded
// again after a second restart. A restart may also come between calls, and the calls after it edit the reloaded
// project. Every call goes to the session's log as the JSON line that
// replays it, with its reply's gist as a comment; a session with failures prints its log and its failures.
#include "CoreMinimal.h"
#include "EditSessionCall.h"
#include "EditSessionLedger.h"
#include "EditSessionModel.h"
#include "EditSessionRules.h"
#include <map>
#include <set>

class FEditSessionProject;
class FEditSessionReach;
class UBlueprint;

/** What went wrong: the invariant (one short text per kind of failure, without names or numbers) and the details. */
struct FEditSessionFailure
{
	FString Invariant;
	FString Detail;
};

/** A Blueprint's path to its compile status and errors. */
using FEditSessionCompileResults = std::map<FString, FString, FExactTextLess>;

class FEditSessionRun
{
public:
	FEditSessionRun(FEditSessionProject& InProject, const TArray<FEditSessionAsset>& InSampleAssets);
	~FEditSessionRun();
	FEditSessionRun(const FEditSessionRun&) = delete;
	FEditSessionRun& operator=(const FEditSessionRun&) = delete;

	/** Runs the calls the input decodes to. */
	void RunInput(const uint8* Data, size_t Size);
	/** Runs the calls of a log (its JSON lines; other lines are ignored). */
	void RunLog(const FString& LogText);

	const TArray<FEditSessionFailure>& GetFailures() const { return Failures; }
	/** The calls with their replies' gist, then the failures. */
	FString Describe() const;

	/** Writes the log as the calls run, not only when the session fails. */
	static void SetVerbose(bool bInVerbose) { bVerbose = bInVerbose; }
	/** Counts every call of the sessions that follow, and its reply, in Reach (none: not counted). */
	static void SetReach(FEditSessionReach* InReach) { Reach = InReach; }

private:
	void Begin();
	/** A tool call, or the restart between calls. */
	FEditSessionReply RunStep(const FEditSessionCall& Call);
	FEditSessionReply RunCall(const FEditSessionCall& Call);
	void CheckFactsAfterCall(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context,
		const FEditSessionModel& Before, const FEditSessionModel& After);
	void Finish();
	/** Saves, restarts and checks; saves again (the same files), restarts and checks; the project stays open. */
	void RoundTrip();
	void CheckBeforeRestart(TArray<FString>& OutAffected, FEditSessionCompileResults& OutCompileResults, FEditSessionModel& OutSaved);
	void CheckAfterRestart(const TArray<FString>& Affected, const FEditSessionCompileResults& CompileResults, const FEditSessionModel& Saved);
	void CheckDiskMatchesLedger();
	void CheckRegistryMatchesDisk(const TCHAR* When);
	void CheckWidgetTrees();
	void KeepLiveAddresses();
	void CheckAddresses();
	void CheckNumbersAndTimes(const FEditSessionModel& Model);
	void CloseProject(const TCHAR* When);
	/**
	 * The packages whose files were written before a package they import (directly or through others) was written
	 * again with other content: their files hold what differed from the archetypes of that time.
	 */
	std::set<FString, FExactTextLess> WrittenBeforeAnImport(const TMap<FString, FString>& Texts) const;
	void Fail(const FString& Invariant, const FString& Detail);
	void Note(const FString& Line);

	/** Compiles every loaded Blueprint; each one's status and errors as one text, by its path. */
	FEditSessionCompileResults CompileAll();

	FEditSessionProject& Project;
	const TArray<FEditSessionAsset>& SampleAssets;
	FEditSessionLedger Ledger;
	TArray<FString> Log;
	TArray<FEditSessionFailure> Failures;
	int32 CallIndex = 0;
	/** Each package's latest write that changed its file, numbered in the order of the session's writes, and that text. */
	std::map<FString, int32, FExactTextLess> LastWrite;
	std::map<FString, FString, FExactTextLess> LastWrittenText;
	int32 Writes = 0;
	FDelegateHandle PackageSavedHandle;
	static bool bVerbose;
	static FEditSessionReach* Reach;
};
