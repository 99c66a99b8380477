/*
 * Reads ini files on first use and answers lookups by file, section and key from memory. The
 * getters and SetString go through FindOrLoad, which parses a file once and keeps it until
 * UnloadFile drops it. One mutex guards the cache, and FindOrLoad expects its caller to hold it.
 */
#include "Misc/ConfigCacheIni.h"

#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace
{
	FConfigCacheIni GConfigCache;

	/** A quoted value loses its quotes, as the engine's reader does. */
	FString UnquoteConfigValue(const FString& Value)
	{
		if (Value.Len() >= 2 && Value.StartsWith(TEXT("\"")) && Value.EndsWith(TEXT("\"")))
		{
			return Value.Mid(1, Value.Len() - 2);
		}
		return Value;
	}
}

FConfigCacheIni* GConfig = &GConfigCache;

FString FConfigCacheIni::GetConfigFilename(const TCHAR* BaseIniName) const
{
	return FPaths::ProjectConfigDir() + TEXT("Default") + BaseIniName + TEXT(".ini");
}

FConfigCacheIni::FFile& FConfigCacheIni::FindOrLoad(const FString& Filename)
{
	if (FFile* Found = Files.Find(Filename))
	{
		return *Found;
	}
	// The entry is added before the file is read, so a file that can't be loaded stays cached as
	// empty and is not tried again until it is unloaded.
	FFile& File = Files.Add(Filename);
	TArray<FString> Lines;
	FFileHelper::LoadFileToStringArray(Lines, *Filename);
	FSection* Current = nullptr;
	for (FString Line : Lines)
	{
		Line.TrimStartAndEndInline();
		if (Line.IsEmpty() || Line.StartsWith(TEXT(";")) || Line.StartsWith(TEXT("#")))
		{
			continue;
		}
		if (Line.StartsWith(TEXT("[")) && Line.EndsWith(TEXT("]")))
		{
			Current = &File.FindOrAdd(Line.Mid(1, Line.Len() - 2));
			continue;
		}
		int32 Equals = INDEX_NONE;
		// Lines before the first section header are dropped. The split is at the first equals
		// sign, so Name = "A=B" gives the key Name and the value A=B.
		if (Current && Line.FindChar(TEXT('='), Equals))
		{
			Current->Add(Line.Left(Equals).TrimStartAndEnd(), UnquoteConfigValue(Line.RightChop(Equals + 1).TrimStartAndEnd()));
		}
	}
	return File;
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	std::lock_guard<std::mutex> Guard(Lock);
	const FSection* Found = FindOrLoad(Filename).Find(Section);
	const FString* Text = Found ? Found->Find(Key) : nullptr;
	if (!Text)
	{
		return false;
	}
	Value = *Text;
	return true;
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	FString Text;
	// GetString takes the lock itself. Holding it here as well would deadlock, as std::mutex is
	// not recursive.
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	Value = Text.ToBool();
	return true;
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	FString Text;
	if (!GetString(Section, Key, Text, Filename))
	{
		return false;
	}
	// Text that doesn't start with a number gives 0, and the call still returns true.
	Value = FCString::Atoi(*Text);
	return true;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	std::lock_guard<std::mutex> Guard(Lock);
	// Only the copy in memory changes; UnloadFile discards it and the next lookup reads the disk
	// again.
	FindOrLoad(Filename).FindOrAdd(Section).Add(Key, Value);
}

void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	std::lock_guard<std::mutex> Guard(Lock);
	Files.Remove(Filename);
}
