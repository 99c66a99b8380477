#include "OrlixAIKeyStore.h"

#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "ScopedEnvironmentVariable.h"
#include "SessionTestSupport.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	struct FProviderKeyApi
	{
		const char* Name;
		const TCHAR* FileName;
		FString (*GetPath)();
		bool (*Has)();
		bool (*Save)(const FString&);
		bool (*Load)(FString&);
		bool (*Clear)();
	};

	const FProviderKeyApi Providers[] = {
		{"Anthropic", TEXT("anthropic_key.enc"), &OrlixAIKeyStore::GetAnthropicKeyPath, &OrlixAIKeyStore::HasAnthropicKey, &OrlixAIKeyStore::SaveAnthropicKey,
			&OrlixAIKeyStore::LoadAnthropicKey, &OrlixAIKeyStore::ClearAnthropicKey},
		{"OpenAI", TEXT("openai_key.enc"), &OrlixAIKeyStore::GetOpenAIKeyPath, &OrlixAIKeyStore::HasOpenAIKey, &OrlixAIKeyStore::SaveOpenAIKey,
			&OrlixAIKeyStore::LoadOpenAIKey, &OrlixAIKeyStore::ClearOpenAIKey},
		{"MiniMax", TEXT("minimax_key.enc"), &OrlixAIKeyStore::GetMinimaxKeyPath, &OrlixAIKeyStore::HasMinimaxKey, &OrlixAIKeyStore::SaveMinimaxKey,
			&OrlixAIKeyStore::LoadMinimaxKey, &OrlixAIKeyStore::ClearMinimaxKey},
	};

	TArray<uint8> LoadBytes(const FString& Path)
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		return Bytes;
	}

	bool ContainsBytes(const TArray<uint8>& Haystack, const ANSICHAR* Needle, int32 NeedleLength)
	{
		for (int32 Start = 0; Start + NeedleLength <= Haystack.Num(); ++Start)
		{
			if (FMemory::Memcmp(Haystack.GetData() + Start, Needle, NeedleLength) == 0)
			{
				return true;
			}
		}
		return false;
	}

	FString LoadAnthropic()
	{
		FString Key = TEXT("stale");
		OrlixAIKeyStore::LoadAnthropicKey(Key);
		return Key;
	}
}

class FKeyStoreTest : public ::testing::Test
{
protected:
	FString ConfigDir() const { return Home / TEXT(".orlix"); }

	TArray<FString> ConfigFiles() const
	{
		TArray<FString> Names;
		IFileManager::Get().FindFiles(Names, *(ConfigDir() / TEXT("*")), true, true);
		return Names;
	}

	FScopedHomeDirectory Home;
};

TEST_F(FKeyStoreTest, EachProviderKeyLoadsBackFromItsOwnPrivateFile)
{
	for (const FProviderKeyApi& Provider : Providers)
	{
		SCOPED_TRACE(Provider.Name);
		FLogCapture Log;
		const FString Key = FString::Printf(TEXT("sk-%hs-0123456789-abcdefghijklmnopqrstuvwxyz"), Provider.Name);
		FString Loaded = TEXT("stale");
		EXPECT_FALSE(Provider.Has());
		EXPECT_FALSE(Provider.Load(Loaded));
		EXPECT_TRUE(Loaded.IsEmpty());

		ASSERT_TRUE(Provider.Save(Key));
		EXPECT_EQ(Provider.GetPath(), ConfigDir() / Provider.FileName);
		EXPECT_TRUE(Provider.Has());
		EXPECT_TRUE(Provider.Load(Loaded));
		EXPECT_TRUE(Loaded.Equals(Key, ESearchCase::CaseSensitive));
		EXPECT_EQ(FileMode(Provider.GetPath()), 0600);
		EXPECT_EQ(FileMode(ConfigDir()), 0700);
		EXPECT_EQ(ConfigFiles(), TArray<FString>({Provider.FileName})) << "one file per provider, no temporary file left";
		const FTCHARToUTF8 KeyUtf8(*Key);
		EXPECT_FALSE(ContainsBytes(LoadBytes(Provider.GetPath()), KeyUtf8.Get(), KeyUtf8.Length()));
		for (const FProviderKeyApi& Other : Providers)
		{
			if (&Other != &Provider)
			{
				EXPECT_FALSE(Other.Has());
				EXPECT_FALSE(Other.Load(Loaded));
			}
		}

		EXPECT_TRUE(Provider.Clear());
		EXPECT_FALSE(Provider.Has());
		EXPECT_TRUE(Provider.Clear()) << "clearing twice succeeds twice";
		for (const FLogCapture::FLine& Line : Log.GetLines())
		{
			EXPECT_FALSE(Line.Message.Contains(Key)) << "key material is never logged";
		}
	}
}

TEST_F(FKeyStoreTest, FileSizeFollowsTheKeyLengthUpTo4096Bytes)
{
	struct FCase
	{
		int32 KeyBytes;
		int64 ExpectedFileSize;
	};
	const FCase Cases[] = {{1, 36}, {11, 36}, {12, 52}, {27, 52}, {28, 68}, {4096, 4132}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.KeyBytes);
		const FString Key = FString::ChrN(Case.KeyBytes, TEXT('k'));
		ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(Key));
		EXPECT_EQ(IFileManager::Get().FileSize(*OrlixAIKeyStore::GetAnthropicKeyPath()), Case.ExpectedFileSize);
		EXPECT_EQ(LoadAnthropic(), Key);
	}
	ASSERT_TRUE(OrlixAIKeyStore::ClearAnthropicKey());
	EXPECT_FALSE(OrlixAIKeyStore::SaveAnthropicKey(FString::ChrN(4097, TEXT('k'))));
	EXPECT_FALSE(OrlixAIKeyStore::SaveAnthropicKey(FString::ChrN(2049, TEXT('ж')))) << "4098 bytes of UTF-8";
	EXPECT_FALSE(OrlixAIKeyStore::SaveAnthropicKey(FString()));
	EXPECT_FALSE(OrlixAIKeyStore::HasAnthropicKey());
}

TEST_F(FKeyStoreTest, KeysAreStoredAsGivenButNeverWithControlCharacters)
{
	const FString Spaced = TEXT("  sk-ключ 🔑 ");
	ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(Spaced));
	EXPECT_TRUE(LoadAnthropic().Equals(Spaced, ESearchCase::CaseSensitive)) << "not trimmed";

	// A key that could not load back is refused rather than stored.
	for (const TCHAR* Key : {TEXT("sk-line\nbreak"), TEXT("sk-tab\t"), TEXT("sk-\x7f")})
	{
		EXPECT_FALSE(OrlixAIKeyStore::SaveAnthropicKey(Key));
	}
	EXPECT_TRUE(LoadAnthropic().Equals(Spaced, ESearchCase::CaseSensitive));
}

TEST_F(FKeyStoreTest, EverySaveUsesAFreshSalt)
{
	const FString Key = TEXT("sk-ant-same-key-saved-twice");
	ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(Key));
	const TArray<uint8> First = LoadBytes(OrlixAIKeyStore::GetAnthropicKeyPath());
	ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(Key));
	const TArray<uint8> Second = LoadBytes(OrlixAIKeyStore::GetAnthropicKeyPath());
	EXPECT_EQ(First.Num(), Second.Num());
	EXPECT_NE(First, Second);
	EXPECT_EQ(LoadAnthropic(), Key);
}

TEST_F(FKeyStoreTest, AChangeOfAnyByteMakesTheFileFailToLoad)
{
	// 4 + 40 bytes of plaintext: magic, salt and three blocks, the middle one holding only key bytes.
	const FString Key = TEXT("sk-ant-api03-abcdefghijklmnopqrstuvwxyz0");
	ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(Key));
	const FString Path = OrlixAIKeyStore::GetAnthropicKeyPath();
	const TArray<uint8> Original = LoadBytes(Path);
	ASSERT_EQ(Original.Num(), 68);
	for (int32 Offset = 0; Offset < Original.Num(); ++Offset)
	{
		SCOPED_TRACE(Offset);
		TArray<uint8> Changed = Original;
		Changed[Offset] ^= 0xFF;
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Changed, *Path));
		EXPECT_EQ(LoadAnthropic(), FString());
	}

	ASSERT_TRUE(FFileHelper::SaveArrayToFile(Original, *Path));
	ASSERT_TRUE(IFileManager::Get().Move(*OrlixAIKeyStore::GetOpenAIKeyPath(), *Path));
	FString Loaded;
	EXPECT_FALSE(OrlixAIKeyStore::LoadOpenAIKey(Loaded)) << "another provider's file";
}

TEST_F(FKeyStoreTest, FilesOfAnImpossibleSizeOrKindAreRefused)
{
	ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(FString::ChrN(4096, TEXT('k'))));
	const FString Path = OrlixAIKeyStore::GetAnthropicKeyPath();
	const TArray<uint8> Largest = LoadBytes(Path);
	const auto WithSize = [&Largest](int32 Size)
	{
		TArray<uint8> Bytes = Largest;
		Bytes.SetNumZeroed(Size);
		return Bytes;
	};
	struct FCase
	{
		TArray<uint8> Bytes;
		const char* Why;
	};
	const FCase Cases[] = {
		{WithSize(35), "shorter than the smallest file"},
		{WithSize(37), "not 4 more than a multiple of 16"},
		{WithSize(4132 + 16), "one block more than the longest key needs"},
		{{}, "empty"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Case.Bytes, *Path));
		EXPECT_EQ(LoadAnthropic(), FString());
	}

	ASSERT_EQ(truncate(TCHAR_TO_UTF8(*Path), 256 * 1024 * 1024), 0);
	EXPECT_EQ(LoadAnthropic(), FString()) << "a huge file is refused unread";
	ASSERT_TRUE(IFileManager::Get().Delete(*Path));
	ASSERT_EQ(mkfifo(TCHAR_TO_UTF8(*Path), 0600), 0);
	EXPECT_EQ(LoadAnthropic(), FString()) << "a pipe is refused without waiting for a writer";
}

TEST_F(FKeyStoreTest, ASaveThatFailsHalfWayKeepsTheEarlierKey)
{
	const FString EarlierKey = TEXT("sk-ant-earlier");
	ASSERT_TRUE(OrlixAIKeyStore::SaveAnthropicKey(EarlierKey));
	FLogCapture Log;

	// The file-size limit cuts the write of the new file after 100 bytes, as a full disk would.
	rlimit Previous;
	ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Previous), 0);
	const sighandler_t PreviousHandler = signal(SIGXFSZ, SIG_IGN);
	rlimit Limited = Previous;
	Limited.rlim_cur = 100;
	ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Limited), 0);
	const bool bSaved = OrlixAIKeyStore::SaveAnthropicKey(FString::ChrN(4096, TEXT('n')));
	setrlimit(RLIMIT_FSIZE, &Previous);
	signal(SIGXFSZ, PreviousHandler);

	EXPECT_FALSE(bSaved);
	EXPECT_EQ(LoadAnthropic(), EarlierKey);
	EXPECT_EQ(ConfigFiles(), TArray<FString>({TEXT("anthropic_key.enc")})) << "the temporary file is removed";
	EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("KeyStore: failed to write ") + OrlixAIKeyStore::GetAnthropicKeyPath()), 1);
}

TEST_F(FKeyStoreTest, StoreFollowsTheHomeFolder)
{
	ASSERT_TRUE(OrlixAIKeyStore::SaveMinimaxKey(TEXT("mm-key")));
	{
		FScopedHomeDirectory OtherHome;
		EXPECT_FALSE(OrlixAIKeyStore::HasMinimaxKey());
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*(OtherHome / TEXT(".orlixai"))));
		ASSERT_TRUE(OrlixAIKeyStore::SaveMinimaxKey(TEXT("mm-legacy-folder")));
		EXPECT_TRUE(IFileManager::Get().FileExists(*(OtherHome / TEXT(".orlixai/minimax_key.enc"))));
	}
	FString Loaded;
	EXPECT_TRUE(OrlixAIKeyStore::LoadMinimaxKey(Loaded));
	EXPECT_EQ(Loaded, FString(TEXT("mm-key")));
}

TEST_F(FKeyStoreTest, AFileWrittenUnderAnotherLoginDoesNotLoad)
{
	{
		const FScopedEnvironmentVariable OtherLogin(TEXT("ORLIX_LOGIN_ID"), TEXT("another-user-on-another-machine"));
		ASSERT_TRUE(OrlixAIKeyStore::SaveOpenAIKey(TEXT("sk-proj-other-login")));
	}
	FString Loaded = TEXT("stale");
	EXPECT_TRUE(OrlixAIKeyStore::HasOpenAIKey());
	EXPECT_FALSE(OrlixAIKeyStore::LoadOpenAIKey(Loaded));
	EXPECT_TRUE(Loaded.IsEmpty());
}
