/*
 * Gives session tests a throwaway project and home folder, plus small helpers that turn JSON,
 * UTF-8 bytes and files into values a test can compare. The fixture points the engine's project
 * path into its temporary folder before each test and clears it afterwards. The parsing and
 * loading helpers report trouble only through what they return.
 */
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "ScopedHomeDirectory.h"
#include "ScopedTempDirectory.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "StringPrinters.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <sys/stat.h>

// A fresh project folder (its Saved/ holds the sessions) and a fresh HOME for each test.
class FSessionsTest : public ::testing::Test
{
protected:
	// The temporary folders are members, so they already exist when this runs and still exist when
	// TearDown clears the path.
	void SetUp() override { FPaths::SetProjectFilePath(Project / TEXT("Demo.uproject")); }
	void TearDown() override { FPaths::SetProjectFilePath(FString()); }

	FScopedTempDirectory Project;
	FScopedHomeDirectory Home;
};

inline TSharedPtr<FJsonObject> ParseJsonObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
	// The success flag is dropped, so callers must check the returned pointer before using it.
	FJsonSerializer::Deserialize(Reader, Object);
	return Object;
}

inline FString ToCondensedJson(const TArray<TSharedPtr<FJsonValue>>& Values)
{
	FString Text;
	const TSharedRef<TJsonWriter<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>> Writer = TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text);
	FJsonSerializer::Serialize(Values, Writer);
	return Text;
}

inline TArray<uint8> ToUtf8(const FString& Text)
{
	// Passing the length keeps the conversion from relying on a terminator, and the array gets
	// none.
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	return TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

inline FString FromUtf8(const TArray<uint8>& Bytes)
{
	const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Bytes.GetData()), Bytes.Num());
	return FString(Text.Length(), Text.Get());
}

// Writes each line followed by a line feed, as UTF-8.
inline void WriteLines(const FString& Path, std::initializer_list<FString> Lines)
{
	FString Text;
	for (const FString& Line : Lines)
	{
		Text += Line + TEXT("\n");
	}
	// A failed assertion leaves only this helper; the calling test carries on.
	ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM));
}

inline FString LoadText(const FString& Path)
{
	FString Text;
	// The result is ignored, so an unreadable file and an empty one can look alike.
	FFileHelper::LoadFileToString(Text, *Path);
	return Text;
}

// Permission bits of the file or folder, or -1 when it does not exist.
inline int32 FileMode(const FString& Path)
{
	struct stat Status;
	// The mask drops the file type bits: 0100600 becomes 0600.
	return stat(TCHAR_TO_UTF8(*Path), &Status) == 0 ? static_cast<int32>(Status.st_mode & 0777) : -1;
}
