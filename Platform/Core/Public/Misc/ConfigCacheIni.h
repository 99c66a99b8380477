#pragma once

#include "CoreMinimal.h"
#include <mutex>

/**
 * The configuration cache: ini files read once and kept as sections of key/value pairs. The stand-in keeps one
 * layer per config name, the project's Config/Default<Name>.ini (the engine merges more layers over it).
 */
class FConfigCacheIni
{
public:
	/** The ini file a config name reads from, such as "OrlixAI" -> "<Project>/Config/DefaultOrlixAI.ini". */
	CORE_API FString GetConfigFilename(const TCHAR* BaseIniName) const;

	/** The value of Key in Section; false when the file, the section or the key is missing. The last line of a key wins. */
	CORE_API bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	CORE_API bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	CORE_API bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	/** Sets a value in the cache only; the file is not written. */
	CORE_API void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);

	/** Forgets a file, so that the next read loads it again from disk. */
	CORE_API void UnloadFile(const FString& Filename);

private:
	using FSection = TMap<FString, FString>;
	using FFile = TMap<FString, FSection>;

	FFile& FindOrLoad(const FString& Filename);

	std::mutex Lock;
	TMap<FString, FFile> Files;
};

extern CORE_API FConfigCacheIni* GConfig;
