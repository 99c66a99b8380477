#include "OrlixAISessionStorage.h"

#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"

#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"

#include <cerrno>
#include <sys/stat.h>

namespace
{
	constexpr int32 ListReadLimit = 65536;
	constexpr int32 MaxTitleLength = 200;
	constexpr mode_t SessionFileMode = 0600;
	const TCHAR* const SessionFileExtension = TEXT(".jsonl");
	const TCHAR* const ReferencesOpenTag = TEXT("<references>");
	const TCHAR* const ReferencesCloseTag = TEXT("</references>");

	// A listed file: what the list is sorted by before any file is opened.
	struct FSessionFile
	{
		FString Name;
		FDateTime Modified;
	};

	bool IsLineBreak(uint8 Byte)
	{
		return Byte == '\n' || Byte == '\r';
	}

	// Calls Visit(Line, Length) for each non-empty line of the bytes, first to last, until it returns
	// false. A line feed, a carriage return or both end a line.
	template <typename VisitorType>
	void ForEachLine(const TArray<uint8>& Bytes, VisitorType&& Visit)
	{
		const uint8* Data = Bytes.GetData();
		const int32 NumBytes = Bytes.Num();
		int32 Start = 0;
		while (Start < NumBytes)
		{
			int32 End = Start;
			while (End < NumBytes && !IsLineBreak(Data[End]))
			{
				++End;
			}
			if (End > Start && !Visit(Data + Start, End - Start))
			{
				return;
			}
			Start = End + 1;
		}
	}

	// As ForEachLine, last line first.
	template <typename VisitorType>
	void ForEachLineBackward(const TArray<uint8>& Bytes, VisitorType&& Visit)
	{
		const uint8* Data = Bytes.GetData();
		int32 End = Bytes.Num();
		while (End > 0)
		{
			int32 Start = End;
			while (Start > 0 && !IsLineBreak(Data[Start - 1]))
			{
				--Start;
			}
			if (Start < End && !Visit(Data + Start, End - Start))
			{
				return;
			}
			End = Start - 1;
		}
	}

	TSharedPtr<FJsonObject> ParseObjectLine(const uint8* Line, int32 Length)
	{
		const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Line), Length);
		TSharedPtr<FJsonObject> Object;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(FString(Text.Length(), Text.Get())), Object))
		{
			return nullptr;
		}
		return Object;
	}

	bool IsOfType(const FJsonObject& Object, const TCHAR* Type)
	{
		FString Value;
		return Object.TryGetStringField(TEXT("type"), Value) && Value.Equals(Type, ESearchCase::IgnoreCase);
	}

	const FJsonObject* SessionBlockAsObject(const TSharedPtr<FJsonValue>& Value)
	{
		return Value.IsValid() && Value->Type == EJson::Object ? Value->AsObject().Get() : nullptr;
	}

	uint8 ToLowerAscii(uint8 Byte)
	{
		return Byte >= 'A' && Byte <= 'Z' ? static_cast<uint8>(Byte - 'A' + 'a') : Byte;
	}

	// Readers parse only the lines that can hold an entry of the kinds they look for: the kind's name,
	// or the part all their names share (given in lower case), occurs in the line without regard to
	// case, or the line holds a \u escape that could spell it.
	bool MayHoldEntryOf(const uint8* Line, int32 Length, const ANSICHAR* Kind)
	{
		const int32 KindLength = FCStringAnsi::Strlen(Kind);
		for (int32 Start = 0; Start < Length; ++Start)
		{
			if (Line[Start] == '\\' && Start + 1 < Length && Line[Start + 1] == 'u')
			{
				return true;
			}
			if (ToLowerAscii(Line[Start]) != static_cast<uint8>(Kind[0]) || Start + KindLength > Length)
			{
				continue;
			}
			int32 Matched = 1;
			while (Matched < KindLength && ToLowerAscii(Line[Start + Matched]) == static_cast<uint8>(Kind[Matched]))
			{
				++Matched;
			}
			if (Matched == KindLength)
			{
				return true;
			}
		}
		return false;
	}

	int32 TruncateToInt32(double Value)
	{
		if (!(Value == Value))
		{
			return 0;
		}
		return static_cast<int32>(FMath::Clamp(Value, static_cast<double>(MIN_int32), static_cast<double>(MAX_int32)));
	}

	// Takes the field's text unless a later summary already gave it.
	void TakeStringOnce(const FJsonObject& Entry, const TCHAR* Field, FString& OutValue, bool& bTaken)
	{
		FString Value;
		if (!bTaken && Entry.TryGetStringField(Field, Value))
		{
			OutValue = MoveTemp(Value);
			bTaken = true;
		}
	}

	// Reads NumBytes from the reader's position; empty when the read fails.
	TArray<uint8> ReadBytes(FArchive& Reader, int64 NumBytes)
	{
		TArray<uint8> Bytes;
		Bytes.SetNumUninitialized(static_cast<int32>(NumBytes));
		Reader.Serialize(Bytes.GetData(), NumBytes);
		if (Reader.IsError())
		{
			Bytes.Reset();
		}
		return Bytes;
	}

	// The whole session file without a byte-order mark another editor may have put in front.
	bool LoadSessionFile(const FString& FilePath, TArray<uint8>& OutBytes)
	{
		static constexpr uint8 Utf8Bom[] = {0xEF, 0xBB, 0xBF};
		if (!FFileHelper::LoadFileToArray(OutBytes, *FilePath))
		{
			return false;
		}
		if (OutBytes.Num() >= 3 && FMemory::Memcmp(OutBytes.GetData(), Utf8Bom, 3) == 0)
		{
			OutBytes.RemoveAt(0, 3);
		}
		return true;
	}

	TSharedPtr<FJsonValue> MakeTextBlock(const FString& Text)
	{
		const TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
		Block->SetStringField(TEXT("type"), TEXT("text"));
		Block->SetStringField(TEXT("text"), Text);
		return MakeShared<FJsonValueObject>(Block);
	}

	TSharedPtr<FJsonValue> MakeImageBlock(const FJsonObject& Descriptor)
	{
		FString MediaType;
		FString Data;
		Descriptor.TryGetStringField(TEXT("media_type"), MediaType);
		Descriptor.TryGetStringField(TEXT("data"), Data);
		const TSharedPtr<FJsonObject> Source = MakeShared<FJsonObject>();
		Source->SetStringField(TEXT("type"), TEXT("base64"));
		Source->SetStringField(TEXT("media_type"), MediaType);
		Source->SetStringField(TEXT("data"), Data);
		const TSharedPtr<FJsonObject> Block = MakeShared<FJsonObject>();
		Block->SetStringField(TEXT("type"), TEXT("image"));
		Block->SetObjectField(TEXT("source"), Source);
		return MakeShared<FJsonValueObject>(Block);
	}

	TSharedPtr<FJsonObject> MakeMessage(const TCHAR* Role)
	{
		const TSharedPtr<FJsonObject> Message = MakeShared<FJsonObject>();
		Message->SetStringField(TEXT("role"), Role);
		return Message;
	}

	TSharedPtr<FJsonObject> UserMessageFromEntry(const FJsonObject& Entry)
	{
		FString Content;
		Entry.TryGetStringField(TEXT("content"), Content);
		const TSharedPtr<FJsonObject> Message = MakeMessage(TEXT("user"));
		const TArray<TSharedPtr<FJsonValue>>* Images = nullptr;
		if (!Entry.TryGetArrayField(TEXT("images"), Images) || Images->IsEmpty())
		{
			Message->SetStringField(TEXT("content"), Content);
			return Message;
		}
		TArray<TSharedPtr<FJsonValue>> Blocks;
		for (const TSharedPtr<FJsonValue>& Image : *Images)
		{
			if (const FJsonObject* Descriptor = SessionBlockAsObject(Image))
			{
				Blocks.Add(MakeImageBlock(*Descriptor));
			}
		}
		Blocks.Add(MakeTextBlock(Content));
		Message->SetArrayField(TEXT("content"), Blocks);
		return Message;
	}

	// Tool-use ids are compared without regard to case, as the engine's string sets do.
	struct FResumeState
	{
		TSet<FString> SeenToolUseIds;
		TSet<FString> DroppedToolUseIds;
	};

	// Null for a turn already taken earlier in the file: a run that replayed it wrote it twice, and
	// the model services refuse a conversation with a tool_use id that occurs twice.
	TSharedPtr<FJsonObject> AssistantMessageFromEntry(const FJsonObject& Entry, const FString& SessionId, FResumeState& State)
	{
		const TArray<TSharedPtr<FJsonValue>>* Content = nullptr;
		if (!Entry.TryGetArrayField(TEXT("content"), Content))
		{
			return nullptr;
		}
		TArray<FString> ToolUseIds;
		for (const TSharedPtr<FJsonValue>& Value : *Content)
		{
			const FJsonObject* Block = SessionBlockAsObject(Value);
			FString Id;
			if (Block && IsOfType(*Block, TEXT("tool_use")) && Block->TryGetStringField(TEXT("id"), Id) && !Id.IsEmpty())
			{
				ToolUseIds.Add(Id);
			}
		}
		if (ToolUseIds.ContainsByPredicate([&State](const FString& Id) { return State.SeenToolUseIds.Contains(Id); }))
		{
			UE_LOG(LogOrlixAISession, Warning, TEXT("LoadMessages: dropping duplicate assistant turn (%d tool_use id(s) already seen) in session %s"),
				ToolUseIds.Num(), *SessionId);
			State.DroppedToolUseIds.Append(ToolUseIds);
			return nullptr;
		}
		State.SeenToolUseIds.Append(ToolUseIds);

		TArray<TSharedPtr<FJsonValue>> Blocks;
		for (const TSharedPtr<FJsonValue>& Value : *Content)
		{
			const FJsonObject* Block = SessionBlockAsObject(Value);
			if (Block && !IsOfType(*Block, TEXT("thinking")) && !IsOfType(*Block, TEXT("redacted_thinking")))
			{
				Blocks.Add(Value);
			}
		}
		const TSharedPtr<FJsonObject> Message = MakeMessage(TEXT("assistant"));
		Message->SetArrayField(TEXT("content"), Blocks);
		return Message;
	}

	TSharedPtr<FJsonObject> ToolResultMessageFromEntry(const FJsonObject& Entry, const FResumeState& State)
	{
		const TArray<TSharedPtr<FJsonValue>>* Results = nullptr;
		if (!Entry.TryGetArrayField(TEXT("results"), Results))
		{
			return nullptr;
		}
		TArray<TSharedPtr<FJsonValue>> Kept;
		for (const TSharedPtr<FJsonValue>& Value : *Results)
		{
			const FJsonObject* Block = SessionBlockAsObject(Value);
			FString ToolUseId;
			const bool bAnswersDroppedTurn = Block && IsOfType(*Block, TEXT("tool_result"))
				&& Block->TryGetStringField(TEXT("tool_use_id"), ToolUseId) && !ToolUseId.IsEmpty()
				&& State.DroppedToolUseIds.Contains(ToolUseId);
			if (!bAnswersDroppedTurn)
			{
				Kept.Add(Value);
			}
		}
		if (Kept.IsEmpty())
		{
			return nullptr;
		}
		const TSharedPtr<FJsonObject> Message = MakeMessage(TEXT("user"));
		Message->SetArrayField(TEXT("content"), Kept);
		return Message;
	}

	bool IsLowerHexDigit(TCHAR Character)
	{
		return (Character >= TEXT('0') && Character <= TEXT('9')) || (Character >= TEXT('a') && Character <= TEXT('f'));
	}
}

FString FOrlixAISessionStorage::GetSessionsDirectory()
{
	return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir()) / TEXT("OrlixAI") / TEXT("sessions");
}

bool FOrlixAISessionStorage::IsValidSessionId(const FString& SessionId)
{
	// 8-4-4-4-12 lower-case hexadecimal digits.
	constexpr int32 SessionIdLength = 36;
	if (SessionId.Len() != SessionIdLength)
	{
		return false;
	}
	for (int32 Index = 0; Index < SessionIdLength; ++Index)
	{
		const bool bHyphenPosition = Index == 8 || Index == 13 || Index == 18 || Index == 23;
		if (bHyphenPosition ? SessionId[Index] != TEXT('-') : !IsLowerHexDigit(SessionId[Index]))
		{
			return false;
		}
	}
	return true;
}

FString FOrlixAISessionStorage::GetSessionFilePath(const FString& SessionId)
{
	if (!IsValidSessionId(SessionId))
	{
		// Ids come from outside; a long one is cut so it cannot flood the log.
		UE_LOG(LogOrlixAISession, Warning, TEXT("Refused session id '%s': not a session id"), *SessionId.Left(64));
		return FString();
	}
	return GetSessionsDirectory() / SessionId + SessionFileExtension;
}

FString FOrlixAISessionStorage::CreateSessionId()
{
	return FGuid::NewGuid().ToString(EGuidFormats::DigitsWithHyphensLower);
}

void FOrlixAISessionStorage::AppendEntry(const FString& SessionId, const TSharedPtr<FJsonObject>& Entry)
{
	if (!Entry.IsValid())
	{
		return;
	}
	const FString FilePath = GetSessionFilePath(SessionId);
	if (FilePath.IsEmpty())
	{
		return;
	}
	const FString Directory = GetSessionsDirectory();
	if (!IFileManager::Get().DirectoryExists(*Directory))
	{
		OrlixAIFileUtils::MakePrivateDirectoryTree(Directory);
	}
	const FString Line = JsonToString(Entry) + TEXT("\n");
	const FTCHARToUTF8 Utf8(*Line, Line.Len());
	OrlixAIFileUtils::AppendToPrivateFile(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length(), FilePath);
}

void FOrlixAISessionStorage::ReAppendMetadata(const FString& SessionId, const FOrlixAISessionInfo& Info)
{
	const TSharedPtr<FJsonObject> Entry = MakeShared<FJsonObject>();
	Entry->SetStringField(TEXT("type"), TEXT("session_meta"));
	Entry->SetStringField(TEXT("session_id"), Info.SessionId);
	Entry->SetStringField(TEXT("title"), Info.Title);
	Entry->SetStringField(TEXT("model"), Info.Model);
	Entry->SetStringField(TEXT("blueprint"), Info.Blueprint);
	Entry->SetStringField(TEXT("status"), Info.Status);
	Entry->SetStringField(TEXT("stop_reason"), Info.StopReason);
	Entry->SetNumberField(TEXT("cost_usd"), Info.CostUsd);
	Entry->SetNumberField(TEXT("turn_count"), Info.TurnCount);
	Entry->SetNumberField(TEXT("total_input_tokens"), Info.TotalInputTokens);
	Entry->SetNumberField(TEXT("total_output_tokens"), Info.TotalOutputTokens);
	AppendEntry(SessionId, Entry);
}

TArray<FOrlixAISessionInfo> FOrlixAISessionStorage::ListSessions(int32 MaxCount)
{
	TArray<FOrlixAISessionInfo> Sessions;
	if (MaxCount < 1)
	{
		return Sessions;
	}
	const FString Directory = GetSessionsDirectory();
	IFileManager& FileManager = IFileManager::Get();
	TArray<FString> Names;
	FileManager.FindFiles(Names, *(Directory / TEXT("*") + SessionFileExtension), true, false);

	TArray<FSessionFile> Files;
	Files.Reserve(Names.Num());
	for (const FString& Name : Names)
	{
		const FFileStatData Status = FileManager.GetStatData(*(Directory / Name));
		if (Status.bIsValid)
		{
			Files.Add({Name, Status.ModificationTime});
		}
	}
	Files.Sort([](const FSessionFile& A, const FSessionFile& B) { return A.Modified > B.Modified; });

	const int32 NumListed = FMath::Min(Files.Num(), MaxCount);
	Sessions.Reserve(NumListed);
	for (int32 Index = 0; Index < NumListed; ++Index)
	{
		const FString FilePath = Directory / Files[Index].Name;
		const FFileStatData Status = FileManager.GetStatData(*FilePath);
		FOrlixAISessionInfo& Info = Sessions.AddDefaulted_GetRef();
		Info.SessionId = FPaths::GetBaseFilename(Files[Index].Name);
		Info.Created = Status.CreationTime;
		Info.Modified = Status.ModificationTime;
		Info.Title = ExtractFirstPrompt(ReadHead(FilePath, ListReadLimit));
		if (Info.Title.IsEmpty())
		{
			Info.Title = TEXT("(empty session)");
		}
		ExtractTailMetadata(ReadTail(FilePath, ListReadLimit), Info);
	}
	return Sessions;
}

TArray<TSharedPtr<FJsonObject>> FOrlixAISessionStorage::LoadAllEntries(const FString& SessionId)
{
	TArray<TSharedPtr<FJsonObject>> Entries;
	const FString FilePath = GetSessionFilePath(SessionId);
	TArray<uint8> Bytes;
	if (FilePath.IsEmpty() || !LoadSessionFile(FilePath, Bytes))
	{
		return Entries;
	}
	ForEachLine(Bytes, [&Entries](const uint8* Line, int32 Length)
	{
		if (TSharedPtr<FJsonObject> Entry = ParseObjectLine(Line, Length))
		{
			Entries.Add(MoveTemp(Entry));
		}
		return true;
	});
	return Entries;
}

TArray<TSharedPtr<FJsonValue>> FOrlixAISessionStorage::LoadMessages(const FString& SessionId)
{
	TArray<TSharedPtr<FJsonValue>> Messages;
	const FString FilePath = GetSessionFilePath(SessionId);
	if (FilePath.IsEmpty())
	{
		return Messages;
	}
	TArray<uint8> Bytes;
	if (!LoadSessionFile(FilePath, Bytes))
	{
		UE_LOG(LogOrlixAISession, Warning, TEXT("Failed to load session file: %s"), *FPaths::GetCleanFilename(FilePath));
		return Messages;
	}

	FResumeState State;
	ForEachLine(Bytes, [&Messages, &State, &SessionId](const uint8* Line, int32 Length)
	{
		// The three kinds read here all end in "_message"; other lines (the start with its long system
		// prompt, token counts, summaries) are passed over unparsed.
		if (!MayHoldEntryOf(Line, Length, "_message"))
		{
			return true;
		}
		const TSharedPtr<FJsonObject> Entry = ParseObjectLine(Line, Length);
		FString Type;
		if (!Entry || !Entry->TryGetStringField(TEXT("type"), Type))
		{
			return true;
		}
		TSharedPtr<FJsonObject> Message;
		if (Type.Equals(TEXT("user_message"), ESearchCase::IgnoreCase))
		{
			Message = UserMessageFromEntry(*Entry);
		}
		else if (Type.Equals(TEXT("assistant_message"), ESearchCase::IgnoreCase))
		{
			Message = AssistantMessageFromEntry(*Entry, SessionId, State);
		}
		else if (Type.Equals(TEXT("tool_result_message"), ESearchCase::IgnoreCase))
		{
			Message = ToolResultMessageFromEntry(*Entry, State);
		}
		if (Message)
		{
			Messages.Add(MakeShared<FJsonValueObject>(Message));
		}
		return true;
	});
	UE_LOG(LogOrlixAISession, Log, TEXT("Loaded %d messages from session %s"), Messages.Num(), *SessionId);
	return Messages;
}

bool FOrlixAISessionStorage::DeleteSession(const FString& SessionId)
{
	const FString FilePath = GetSessionFilePath(SessionId);
	if (FilePath.IsEmpty())
	{
		return false;
	}
	if (!IFileManager::Get().Delete(*FilePath))
	{
		UE_LOG(LogOrlixAISession, Warning, TEXT("Failed to delete session: %s"), *SessionId);
		return false;
	}
	UE_LOG(LogOrlixAISession, Log, TEXT("Deleted session: %s"), *SessionId);
	return true;
}

FOrlixAISessionStorage::FSweepResult FOrlixAISessionStorage::SweepExpiredSessions(const FString& Directory, int32 RetentionDays)
{
	FSweepResult Result;
	IFileManager& FileManager = IFileManager::Get();
	TArray<FString> Names;
	FileManager.FindFiles(Names, *(Directory / TEXT("*") + SessionFileExtension), true, false);
	const FDateTime Now = FDateTime::UtcNow();
	for (const FString& Name : Names)
	{
		const FString FilePath = Directory / Name;
		const FFileStatData Status = FileManager.GetStatData(*FilePath);
		if (!Status.bIsValid)
		{
			continue;
		}
		const double AgeDays = static_cast<double>((Now - Status.ModificationTime).GetTicks()) / static_cast<double>(ETimespan::TicksPerDay);
		if (RetentionDays >= 1 && AgeDays > RetentionDays)
		{
			if (FileManager.Delete(*FilePath))
			{
				++Result.Deleted;
				continue;
			}
			UE_LOG(LogOrlixAISession, Warning, TEXT("SweepExpiredSessions: failed to delete %s"), *FilePath);
			++Result.Kept;
			continue;
		}
		EnsurePrivateMode(FilePath);
		++Result.Kept;
		++Result.Rechmodded;
	}
	return Result;
}

FString FOrlixAISessionStorage::JsonToString(const TSharedPtr<FJsonObject>& Object)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Object.ToSharedRef(), Writer);
	return Text;
}

void FOrlixAISessionStorage::EnsurePrivateMode(const FString& FilePath)
{
	if (chmod(FTCHARToUTF8(*FilePath).Get(), SessionFileMode) != 0)
	{
		const int32 Error = errno;
		UE_LOG(LogOrlixAISession, Warning, TEXT("chmod 0600 failed for %s (errno=%d)"), *FilePath, Error);
	}
}

TArray<uint8> FOrlixAISessionStorage::ReadHead(const FString& FilePath, int32 MaxBytes)
{
	const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*FilePath));
	if (!Reader)
	{
		return TArray<uint8>();
	}
	return ReadBytes(*Reader, FMath::Min<int64>(Reader->TotalSize(), FMath::Max(MaxBytes, 0)));
}

TArray<uint8> FOrlixAISessionStorage::ReadTail(const FString& FilePath, int32 MaxBytes)
{
	const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*FilePath));
	if (!Reader)
	{
		return TArray<uint8>();
	}
	const int64 FileSize = Reader->TotalSize();
	if (FileSize <= MaxBytes)
	{
		return ReadBytes(*Reader, FMath::Max<int64>(FileSize, 0));
	}
	Reader->Seek(FileSize - MaxBytes);
	if (Reader->IsError())
	{
		return TArray<uint8>();
	}
	TArray<uint8> Bytes = ReadBytes(*Reader, MaxBytes);
	const int32 FirstLineEnd = Bytes.Find(static_cast<uint8>('\n'));
	if (FirstLineEnd != INDEX_NONE)
	{
		Bytes.RemoveAt(0, FirstLineEnd + 1);
	}
	return Bytes;
}

void FOrlixAISessionStorage::StripLeadingReferencesBlock(FString& Text)
{
	if (!Text.StartsWith(ReferencesOpenTag, ESearchCase::IgnoreCase))
	{
		return;
	}
	const int32 CloseTagStart = Text.Find(ReferencesCloseTag, ESearchCase::CaseSensitive);
	if (CloseTagStart == INDEX_NONE)
	{
		return;
	}
	Text.RightChopInline(CloseTagStart + FCString::Strlen(ReferencesCloseTag));
	Text.TrimStartInline();
}

FString FOrlixAISessionStorage::ExtractFirstPrompt(const TArray<uint8>& Head)
{
	FString Title;
	ForEachLine(Head, [&Title](const uint8* Line, int32 Length)
	{
		if (!MayHoldEntryOf(Line, Length, "user_message"))
		{
			return true;
		}
		const TSharedPtr<FJsonObject> Entry = ParseObjectLine(Line, Length);
		FString Content;
		if (!Entry || !IsOfType(*Entry, TEXT("user_message")) || !Entry->TryGetStringField(TEXT("content"), Content))
		{
			return true;
		}
		StripLeadingReferencesBlock(Content);
		Title = Content.Len() > MaxTitleLength ? Content.Left(MaxTitleLength) + TEXT("...") : MoveTemp(Content);
		return false;
	});
	return Title;
}

bool FOrlixAISessionStorage::ExtractTailMetadata(const TArray<uint8>& Tail, FOrlixAISessionInfo& OutInfo)
{
	// Walked from the last line: the last summary decides the counts, and each text and the cost come
	// from the last summary that has them, as applying every summary in file order would give. The
	// walk ends once all are known, which for a summary written by a run is at the last line.
	bool bFound = false;
	bool bModel = false;
	bool bBlueprint = false;
	bool bStatus = false;
	bool bStopReason = false;
	bool bCost = false;
	ForEachLineBackward(Tail, [&](const uint8* Line, int32 Length)
	{
		if (!MayHoldEntryOf(Line, Length, "session_meta"))
		{
			return true;
		}
		const TSharedPtr<FJsonObject> Entry = ParseObjectLine(Line, Length);
		if (!Entry || !IsOfType(*Entry, TEXT("session_meta")))
		{
			return true;
		}
		if (!bFound)
		{
			bFound = true;
			double TurnCount = 0.0;
			double InputTokens = 0.0;
			double OutputTokens = 0.0;
			Entry->TryGetNumberField(TEXT("turn_count"), TurnCount);
			Entry->TryGetNumberField(TEXT("total_input_tokens"), InputTokens);
			Entry->TryGetNumberField(TEXT("total_output_tokens"), OutputTokens);
			OutInfo.TurnCount = TruncateToInt32(TurnCount);
			OutInfo.TotalInputTokens = TruncateToInt32(InputTokens);
			OutInfo.TotalOutputTokens = TruncateToInt32(OutputTokens);
		}
		TakeStringOnce(*Entry, TEXT("model"), OutInfo.Model, bModel);
		TakeStringOnce(*Entry, TEXT("blueprint"), OutInfo.Blueprint, bBlueprint);
		TakeStringOnce(*Entry, TEXT("status"), OutInfo.Status, bStatus);
		TakeStringOnce(*Entry, TEXT("stop_reason"), OutInfo.StopReason, bStopReason);
		double CostUsd = 0.0;
		if (!bCost && Entry->TryGetNumberField(TEXT("cost_usd"), CostUsd))
		{
			OutInfo.CostUsd = CostUsd;
			bCost = true;
		}
		return !(bModel && bBlueprint && bStatus && bStopReason && bCost);
	});
	return bFound;
}
