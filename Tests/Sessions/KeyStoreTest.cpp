#include "OrlixAIKeyStore.h"

#include "HAL/FileManager.h"
#include "LogCapture.h"
#include "Misc/AES.h"
#include "Misc/SecureHash.h"
#include "ScopedEnvironmentVariable.h"
#include "SessionTestSupport.h"
#include "StringPrinters.h"

#include <csignal>
#include <string>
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

	// The key file format written out step by step, independently of the store: magic, salt, then
	// AES-256 (each block on its own) over check value, UTF-8 key and PKCS#7 padding, under the key
	// SHA-1(1, label, login, salt)[0..16) + SHA-1(2, label, login, salt)[0..16).
	TArray<uint8> KeyFileByHand(const ANSICHAR* Label, const ANSICHAR* CheckValue, const ANSICHAR* LoginId, const uint8 (&Salt)[16], const FString& Key)
	{
		FAES::FAESKey AesKey;
		for (uint8 Counter = 1; Counter <= 2; ++Counter)
		{
			FSHA1 Sha;
			Sha.Update(&Counter, 1);
			Sha.Update(reinterpret_cast<const uint8*>(Label), FCStringAnsi::Strlen(Label));
			Sha.Update(reinterpret_cast<const uint8*>(LoginId), FCStringAnsi::Strlen(LoginId));
			Sha.Update(Salt, 16);
			Sha.Final();
			uint8 Digest[FSHA1::DigestSize];
			Sha.GetHash(Digest);
			FMemory::Memcpy(AesKey.Key + 16 * (Counter - 1), Digest, 16);
		}
		TArray<uint8> Plaintext(reinterpret_cast<const uint8*>(CheckValue), 4);
		const FTCHARToUTF8 KeyUtf8(*Key, Key.Len());
		Plaintext.Append(reinterpret_cast<const uint8*>(KeyUtf8.Get()), KeyUtf8.Length());
		const uint8 Padding = static_cast<uint8>(16 - Plaintext.Num() % 16);
		for (uint8 Index = 0; Index < Padding; ++Index)
		{
			Plaintext.Add(Padding);
		}
		FAES::EncryptData(Plaintext.GetData(), Plaintext.Num(), AesKey);

		TArray<uint8> File({'Q', 'X', 'V', '1'});
		File.Append(Salt, 16);
		File.Append(Plaintext);
		return File;
	}

	TArray<uint8> HexToBytes(const char* Hex)
	{
		TArray<uint8> Bytes;
		for (const char* Digit = Hex; Digit[0] && Digit[1]; Digit += 2)
		{
			Bytes.Add(static_cast<uint8>(std::stoi(std::string(Digit, 2), nullptr, 16)));
		}
		return Bytes;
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

TEST_F(FKeyStoreTest, FilesWrittenByHandFromTheFormatLoadAndTheStoreWritesTheSameBytes)
{
	// The bytes below were computed outside this code base (SHA-1 and AES-256-ECB of a general
	// library) for the login id, salt and key given here. Should a label, check value, the magic or
	// the order of the derivation change, every key users have saved would stop loading: this fails first.
	const char* const LoginId = "orlix-fixed-login";
	const FScopedEnvironmentVariable Login(TEXT("ORLIX_LOGIN_ID"), UTF8_TO_TCHAR(LoginId));
	const uint8 Salt[16] = {0x67, 0x45, 0x23, 0x01, 0xEF, 0xCD, 0xAB, 0x89, 0x98, 0xBA, 0xDC, 0xFE, 0x10, 0x32, 0x54, 0x76};
	const FString Key = TEXT("sk-fixed-bytes-\u00e9");
	struct FCase
	{
		const FProviderKeyApi& Provider;
		const ANSICHAR* Label;
		const ANSICHAR* CheckValue;
		const char* FileHex;
	};
	const FCase Cases[] = {
		{Providers[0], "orlix-anthropic-key-v01", "ANTK",
			"5158563167452301efcdab8998badcfe10325476a73ce9abd70730d2f98b6de8ed361f3f9afbada52cdbd9dcc5a63ace7c30c514"},
		{Providers[1], "orlix-openai-key-v01", "OAIK",
			"5158563167452301efcdab8998badcfe10325476e39ffc5d1163069981298c981ce22213590f535c6698af1f39c5b97ee763f1e2"},
		{Providers[2], "orlix-minimax-key-v01", "MMXK",
			"5158563167452301efcdab8998badcfe10325476eaa3ded043e672392b1ed5129a977661485b13ab02ea135c7f067d5192241bf5"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Provider.Name);
		const TArray<uint8> Fixed = HexToBytes(Case.FileHex);
		ASSERT_EQ(KeyFileByHand(Case.Label, Case.CheckValue, LoginId, Salt, Key), Fixed);
		ASSERT_TRUE(IFileManager::Get().MakeDirectory(*ConfigDir(), true));
		ASSERT_TRUE(FFileHelper::SaveArrayToFile(Fixed, *Case.Provider.GetPath()));
		FString Loaded;
		EXPECT_TRUE(Case.Provider.Load(Loaded));
		EXPECT_TRUE(Loaded.Equals(Key, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Loaded);

		// The salt is new at every save; for the salt it chose, the store must write exactly the format's bytes.
		ASSERT_TRUE(Case.Provider.Save(Key));
		const TArray<uint8> Saved = LoadBytes(Case.Provider.GetPath());
		ASSERT_EQ(Saved.Num(), Fixed.Num());
		uint8 SavedSalt[16];
		FMemory::Memcpy(SavedSalt, Saved.GetData() + 4, 16);
		EXPECT_EQ(Saved, KeyFileByHand(Case.Label, Case.CheckValue, LoginId, SavedSalt, Key));
	}
}

TEST_F(FKeyStoreTest, AKeyFileThatIsASymbolicLinkCountsAsNoKeyAndIsReportedOnce)
{
	for (const FProviderKeyApi& Provider : Providers)
	{
		SCOPED_TRACE(Provider.Name);
		const FString Real = Home / FString(Provider.FileName) + TEXT(".real");
		ASSERT_TRUE(Provider.Save(TEXT("sk-behind-a-link")));
		const TArray<uint8> LinkedBytes = LoadBytes(Provider.GetPath());
		ASSERT_TRUE(IFileManager::Get().Move(*Real, *Provider.GetPath()));
		ASSERT_EQ(symlink(TCHAR_TO_UTF8(*Real), TCHAR_TO_UTF8(*Provider.GetPath())), 0);

		FLogCapture Log;
		FString Loaded = TEXT("stale");
		for (int32 Round = 0; Round < 2; ++Round)
		{
			EXPECT_FALSE(Provider.Has()) << "has-key agrees with the load";
			EXPECT_FALSE(Provider.Load(Loaded));
			EXPECT_TRUE(Loaded.IsEmpty());
		}
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning, TEXT("KeyStore: ignoring ") + Provider.GetPath() + TEXT(": it is a symbolic link, not a regular file")), 1);

		// Saving again replaces the link with a regular file, and leaves the link's target alone.
		ASSERT_TRUE(Provider.Save(TEXT("sk-saved-again")));
		EXPECT_TRUE(Provider.Has());
		EXPECT_TRUE(Provider.Load(Loaded));
		EXPECT_EQ(Loaded, FString(TEXT("sk-saved-again")));
		EXPECT_EQ(LoadBytes(Real), LinkedBytes);
	}
}
