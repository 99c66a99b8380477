// The start-up scan of the editor's crash folders: one crash report per folder newer than the marker.

#include "Account/OrlixAITelemetryPrivate.h"

#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAITelemetry.h"
#include "Serialization/Archive.h"

namespace
{
	constexpr int32 CrashScanContextChars = 65536;
	constexpr int32 CrashScanLogTailChars = 32768;

	/**
	 * The first or last MaxChars characters of a text file, decoded as the engine loads text (UTF-16 with its
	 * byte-order mark, else UTF-8), reading only the bytes that can hold them: a crash log may be huge.
	 */
	FString CrashScanReadEnd(const FString& Path, int32 MaxChars, bool bTail)
	{
		const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*Path));
		const int64 Size = Reader ? Reader->TotalSize() : 0;
		if (Size <= 0)
		{
			return FString();
		}
		uint8 Bom[3] = {};
		Reader->Serialize(Bom, FMath::Min<int64>(Size, 3));
		const bool bUtf16 = Size % 2 == 0 && ((Bom[0] == 0xFF && Bom[1] == 0xFE) || (Bom[0] == 0xFE && Bom[1] == 0xFF));
		const bool bUtf8Bom = !bUtf16 && Size >= 3 && Bom[0] == 0xEF && Bom[1] == 0xBB && Bom[2] == 0xBF;
		const int64 TextStart = bUtf16 ? 2 : (bUtf8Bom ? 3 : 0);
		// Two bytes per UTF-16 unit; in UTF-8 at most three per unit, plus one sequence cut at the window's edge.
		const int64 WindowBytes = bUtf16 ? 2 * static_cast<int64>(MaxChars) : 3 * static_cast<int64>(MaxChars) + 3;
		const int64 Count = FMath::Min(WindowBytes, Size - TextStart);
		const int64 Start = bTail ? Size - Count : TextStart;

		// The window gets the byte-order mark of its encoding, so that the engine's text loading decodes it alike.
		TArray<uint8> Buffer;
		if (bUtf16)
		{
			Buffer.Append(Bom, 2);
		}
		else
		{
			Buffer.Append({0xEF, 0xBB, 0xBF});
		}
		const int32 WindowOffset = Buffer.Num();
		Buffer.AddUninitialized(static_cast<int32>(Count));
		Reader->Seek(Start);
		Reader->Serialize(Buffer.GetData() + WindowOffset, Count);
		if (Reader->IsError())
		{
			return FString();
		}
		if (!bUtf16 && Start > TextStart)
		{
			// A tail window may begin inside a UTF-8 sequence: its continuation bytes belong to a character before it.
			int32 Skip = 0;
			while (Skip < 3 && WindowOffset + Skip < Buffer.Num() && (Buffer[WindowOffset + Skip] & 0xC0) == 0x80)
			{
				++Skip;
			}
			Buffer.RemoveAt(WindowOffset, Skip);
		}
		FString Text;
		FFileHelper::BufferToString(Text, Buffer.GetData(), Buffer.Num());
		return bTail ? Text.Right(MaxChars) : Text.Left(MaxChars);
	}

	/** Stamps at the marker's precision (whole milliseconds), so that a reported folder never counts as newer. */
	FDateTime CrashScanFolderStamp(const FString& Folder)
	{
		const int64 Ticks = IFileManager::Get().GetTimeStamp(*Folder).GetTicks();
		return FDateTime(Ticks - Ticks % ETimespan::TicksPerMillisecond);
	}

	FDateTime CrashScanLastSeen()
	{
		FString Text;
		FDateTime LastSeen = FDateTime::MinValue();
		if (!OrlixAIFileUtils::LoadFileToStringWithin(Text, OrlixAITelemetryInternal::CrashSeenMarkerPath(), OrlixAIFileUtils::MaxTextFileBytes) || !FDateTime::ParseIso8601(*Text.TrimStartAndEnd(), LastSeen))
		{
			return FDateTime::MinValue();
		}
		return LastSeen;
	}

	TSharedRef<FJsonObject> CrashScanDocument(const FString& FolderPath, const FString& FolderName, const FDateTime& Stamp)
	{
		const TSharedRef<FJsonObject> Document = MakeShared<FJsonObject>();
		Document->SetStringField(TEXT("occurred_at"), Stamp.ToIso8601());
		Document->SetStringField(TEXT("folder"), FolderName);
		const FString Context = CrashScanReadEnd(FolderPath / TEXT("CrashContext.runtime-xml"), CrashScanContextChars, false);
		if (!Context.IsEmpty())
		{
			Document->SetStringField(TEXT("crash_context"), Context);
		}
		FString LogTail = CrashScanReadEnd(FolderPath / TEXT("OrlixAI.log"), CrashScanLogTailChars, true);
		if (LogTail.IsEmpty())
		{
			LogTail = CrashScanReadEnd(FolderPath / TEXT("UnrealEditor.log"), CrashScanLogTailChars, true);
		}
		if (!LogTail.IsEmpty())
		{
			Document->SetStringField(TEXT("log_tail"), LogTail);
		}
		return Document;
	}
}

namespace OrlixAITelemetryInternal
{
	FString CrashSeenMarkerPath()
	{
		return FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("Logs") / TEXT(".orlix_telemetry_crashes_seen"));
	}

	void ScanCrashFolders()
	{
		const FString CrashRoot = FPaths::ConvertRelativePathToFull(FPaths::ProjectSavedDir() / TEXT("Crashes"));
		if (!IFileManager::Get().DirectoryExists(*CrashRoot))
		{
			return;
		}
		const FDateTime LastSeen = CrashScanLastSeen();
		FDateTime Newest = LastSeen;
		TArray<FString> Folders;
		IFileManager::Get().FindFiles(Folders, *(CrashRoot / TEXT("*")), false, true);
		for (const FString& FolderName : Folders)
		{
			const FString FolderPath = CrashRoot / FolderName;
			const FDateTime Stamp = CrashScanFolderStamp(FolderPath);
			if (Stamp <= LastSeen)
			{
				continue;
			}
			if (Stamp > Newest)
			{
				Newest = Stamp;
			}
			OrlixAITelemetry::ReportCrash(CrashScanDocument(FolderPath, FolderName, Stamp));
		}
		if (Newest > LastSeen)
		{
			const FString MarkerPath = CrashSeenMarkerPath();
			IFileManager::Get().MakeDirectory(*FPaths::GetPath(MarkerPath), true);
			OrlixAIFileUtils::SaveStringAtomically(Newest.ToIso8601(), MarkerPath, OrlixAIFileUtils::ETextEncoding::AsciiOrUtf16, false);
		}
	}
}
