/*
 * Writes log lines to a file as UTF-8, opening it only when the first line arrives. SetFilename
 * chooses the target and drops the current writer; Serialize then opens the file on demand and
 * writes each formatted line. One mutex guards the writer and the flags: the entry points take it,
 * while OpenFile and WriteRaw rely on their caller holding it.
 */
#include "Misc/OutputDeviceFile.h"
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Misc/App.h"
#include "Misc/DateTime.h"
#include "Misc/Paths.h"

namespace
{
	FString FormatLine(const TCHAR* Data, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		FString Line = FString::Printf(TEXT("[%s][  0]"), *FDateTime::UtcNow().ToString(TEXT("%Y.%m.%d-%H.%M.%S:%s")));
		if (!Category.IsNone())
		{
			Line += Category.ToString() + TEXT(": ");
		}
		// The mask strips flag bits stored beside the level, which would otherwise make the
		// comparison below fail.
		const ELogVerbosity::Type Level = static_cast<ELogVerbosity::Type>(Verbosity & ELogVerbosity::VerbosityMask);
		if (Level != ELogVerbosity::Log)
		{
			Line += FString(ToString(Level)) + TEXT(": ");
		}
		Line += Data;
		Line += LINE_TERMINATOR;
		return Line;
	}
}

FOutputDeviceFile::FOutputDeviceFile(const TCHAR* InFilename, bool bInDisableBackup, bool bInAppendIfExists)
	: bDisableBackup(bInDisableBackup)
	, bAppendIfExists(bInAppendIfExists)
{
	SetFilename(InFilename);
}

FOutputDeviceFile::~FOutputDeviceFile()
{
	TearDown();
}

void FOutputDeviceFile::SetFilename(const TCHAR* InFilename)
{
	std::lock_guard Lock(Mutex);
	Writer.Reset();
	// A new name gets a fresh attempt even if opening the previous file failed.
	bDead = false;
	if (InFilename && *InFilename)
	{
		Filename = InFilename;
	}
	else
	{
		const FString ProjectName = FApp::GetProjectName();
		Filename = FPaths::ProjectLogDir() / (ProjectName.IsEmpty() ? FString(TEXT("Unreal")) : ProjectName) + TEXT(".log");
	}
}

bool FOutputDeviceFile::OpenFile()
{
	IFileManager& FileManager = IFileManager::Get();
	// Read before the move and the new writer below, both of which change whether the file exists.
	const bool bExists = FileManager.FileExists(*Filename);
	if (bExists && !bAppendIfExists && !bDisableBackup)
	{
		// Logs/Game.log is moved to Logs/Game-backup-, then the old file's time stamp, then .log.
		const FString Backup = FPaths::GetPath(Filename) / FString::Printf(TEXT("%s-backup-%s.%s"), *FPaths::GetBaseFilename(Filename),
			*FileManager.GetTimeStamp(*Filename).ToString(), *FPaths::GetExtension(Filename));
		FileManager.Move(*Backup, *Filename, true, true, false, true);
	}
	const bool bAppend = bExists && bAppendIfExists;
	Writer.Reset(FileManager.CreateFileWriter(*Filename, FILEWRITE_AllowRead | (bAppend ? FILEWRITE_Append : 0)));
	if (!Writer)
	{
		return false;
	}
	if (!bAppend)
	{
		// The byte order mark belongs only at the very start of a file, so it is left out when
		// appending.
		static constexpr uint8 Utf8Bom[] = {0xEF, 0xBB, 0xBF};
		Writer->Serialize(const_cast<uint8*>(Utf8Bom), sizeof(Utf8Bom));
	}
	WriteRaw(FString::Printf(TEXT("Log file open, %s%s"), *FDateTime::Now().ToString(TEXT("%m/%d/%y %H:%M:%S")), LINE_TERMINATOR));
	return true;
}

void FOutputDeviceFile::WriteRaw(const FString& Text)
{
	// The byte count comes from the converted text, as non-ASCII characters take more than one
	// byte each.
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	Writer->Serialize(const_cast<ANSICHAR*>(Utf8.Get()), Utf8.Length());
	Writer->Flush();
}

void FOutputDeviceFile::Serialize(const TCHAR* Data, ELogVerbosity::Type Verbosity, const FName& Category)
{
	std::lock_guard Lock(Mutex);
	if (bDead || bWriting)
	{
		return;
	}
	bWriting = true;
	if (!Writer && !OpenFile())
	{
		// A log that cannot be written must not stop the program.
		bDead = true;
	}
	else
	{
		WriteRaw(FormatLine(Data, Verbosity, Category));
	}
	bWriting = false;
}

void FOutputDeviceFile::Flush()
{
	std::lock_guard Lock(Mutex);
	if (Writer)
	{
		Writer->Flush();
	}
}

void FOutputDeviceFile::TearDown()
{
	std::lock_guard Lock(Mutex);
	// With no open writer there is nothing to close, so the destructor can follow an earlier call.
	// The closing line has to go out before Close.
	if (Writer)
	{
		WriteRaw(FString::Printf(TEXT("Log file closed, %s%s"), *FDateTime::Now().ToString(TEXT("%m/%d/%y %H:%M:%S")), LINE_TERMINATOR));
		Writer->Close();
		Writer.Reset();
	}
}
