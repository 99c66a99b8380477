#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"

class FJsonObject;
class FJsonValue;

// The summary of one stored session, as the session list shows it and as a run's last
// "session_meta" entry records it.
struct FOrlixAISessionInfo
{
	FString SessionId;
	FString Title;
	FString Blueprint;
	FString Model;
	FString Status;
	FString StopReason;
	FDateTime Created;
	FDateTime Modified;
	double CostUsd = 0.0;
	int32 TurnCount = 0;
	int32 TotalInputTokens = 0;
	int32 TotalOutputTokens = 0;
};

// The project's chat sessions: one append-only file per session under Saved/OrlixAI/sessions,
// named "<session id>.jsonl", holding one condensed JSON object per line. The files are the whole
// state; nothing is kept in memory. Files and folder are owner-only from the moment they exist.
//
// Operations that take a session id accept only the session-id form (a lower-case hyphenated
// GUID): any other text is refused with a warning and never becomes a path, so ids coming from
// the HTTP routes or the panel cannot reach outside the sessions folder.
//
// Appends may run on the agent's worker thread while the game thread lists or replays; each append
// is one write of one whole line, and readers take only lines that parse as whole JSON objects.
class ORLIXAI_API FOrlixAISessionStorage
{
public:
	struct FSweepResult
	{
		int32 Deleted = 0;
		// Files left in place, including those whose removal failed.
		int32 Kept = 0;
		// Kept files whose mode was set to 0600 again.
		int32 Rechmodded = 0;
	};

	static FString GetSessionsDirectory();
	static bool IsValidSessionId(const FString& SessionId);
	// Empty, with a warning, when the id is not of the session-id form.
	static FString GetSessionFilePath(const FString& SessionId);
	static FString CreateSessionId();

	// Appends the entry as one line; a null entry or a failed write is dropped silently.
	static void AppendEntry(const FString& SessionId, const TSharedPtr<FJsonObject>& Entry);
	// Appends a "session_meta" entry built from the summary (all fields but the two times).
	static void ReAppendMetadata(const FString& SessionId, const FOrlixAISessionInfo& Info);

	// Up to MaxCount sessions, latest modified first. Reads only the first and last 64 KiB of each
	// listed file, and only of the files that make the list; of those, no more than it takes to find
	// the first user message and the last summary.
	static TArray<FOrlixAISessionInfo> ListSessions(int32 MaxCount);
	// The most a session file may hold to be replayed or resumed: its lines are parsed all at once,
	// so a larger file is refused unread, with a warning, and loads as no entries.
	static constexpr int64 MaxLoadableFileBytes = 256 * 1024 * 1024;
	// Why the session cannot be replayed or resumed (its file is larger than MaxLoadableFileBytes);
	// empty when it can, or when it has no file.
	static FString DescribeLoadRefusal(const FString& SessionId);
	// Every line of the session that parses as a JSON object, unchanged, in file order.
	static TArray<TSharedPtr<FJsonObject>> LoadAllEntries(const FString& SessionId);
	// The conversation rebuilt for resuming the session: user, assistant and tool-result messages
	// without reasoning blocks, and without an assistant turn stored twice (with its results).
	static TArray<TSharedPtr<FJsonValue>> LoadMessages(const FString& SessionId);
	static bool DeleteSession(const FString& SessionId);
	// Removes the "*.jsonl" files of Directory last modified more than RetentionDays days ago (none
	// when RetentionDays is below 1) and sets mode 0600 on the others.
	static FSweepResult SweepExpiredSessions(const FString& Directory, int32 RetentionDays);

	static FString JsonToString(const TSharedPtr<FJsonObject>& Object);
	static void EnsurePrivateMode(const FString& FilePath);

	// The listing works on the files' UTF-8 bytes and turns only the lines it parses into text, so a
	// long system prompt or tool output costs a scan, not a conversion.

	// The first MaxBytes of the file; empty when it cannot be read.
	static TArray<uint8> ReadHead(const FString& FilePath, int32 MaxBytes);
	// The last MaxBytes of the file without the line cut at their start; the whole file when it is
	// not larger. Empty when it cannot be read.
	static TArray<uint8> ReadTail(const FString& FilePath, int32 MaxBytes);
	// Removes a leading "<references>...</references>" block and the white space after it.
	static void StripLeadingReferencesBlock(FString& Text);
	// The title of a session from the head of its file: the first user message, without its
	// references block, cut to 200 characters; empty when there is none.
	static FString ExtractFirstPrompt(const TArray<uint8>& Head);
	// Fills the summary fields from the "session_meta" lines of the tail of a file, the last one
	// winning; true when there is one.
	static bool ExtractTailMetadata(const TArray<uint8>& Tail, FOrlixAISessionInfo& OutInfo);
};
