#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/ArrayView.h"
#include "Containers/StringView.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"

// Whole-file reads and writes with the engine's text encodings.
struct FFileHelper
{
	enum class EHashOptions { None = 0 };

	enum class EEncodingOptions
	{
		// One byte per character when every character is 7-bit ASCII, else UTF-16LE with a BOM.
		AutoDetect,
		// One byte per character; characters above 7-bit ASCII become '?'.
		ForceAnsi,
		// UTF-16LE with a BOM.
		ForceUnicode,
		// UTF-8 with a BOM.
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	// Decodes a file's bytes: UTF-16LE or UTF-16BE after their BOM (even sizes only), else UTF-8 with
	// an optional BOM.
	CORE_API static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	CORE_API static bool LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags = 0);
	CORE_API static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None, uint32 ReadFlags = 0);
	// The file's lines, split at "\r\n", "\n" or "\r"; a final line break adds no empty line.
	CORE_API static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);

	// Replaces the file (appends with FILEWRITE_Append), creating missing folders.
	CORE_API static bool SaveArrayToFile(TArrayView64<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
	CORE_API static bool SaveStringToFile(FStringView String, const TCHAR* Filename, EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = 0);
};
