#include "OrlixAIKeyStore.h"

#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "Misc/AES.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"

#include <sys/stat.h>

// Key file: magic "QXV1" (4 bytes), salt (16 bytes: the four 32-bit parts of a new GUID, each
// little-endian), then AES-256 of each 16-byte block on its own over: the provider's check value
// (4 bytes), the key as UTF-8 (1 to 4096 bytes) and PKCS#7 padding (1 to 16 bytes).
// AES key = first 16 bytes of SHA-1(1, label, login id, salt) followed by the first 16 bytes of
// SHA-1(2, label, login id, salt).
namespace
{
	constexpr uint8 Magic[] = {'Q', 'X', 'V', '1'};
	constexpr int32 MagicSize = 4;
	constexpr int32 SaltSize = 16;
	constexpr int32 HeaderSize = MagicSize + SaltSize;
	constexpr int32 SentinelSize = 4;
	constexpr int32 BlockSize = 16;
	constexpr int32 MaxKeyBytes = 4096;
	constexpr int32 MinFileSize = HeaderSize + BlockSize;
	constexpr int32 MaxFileSize = HeaderSize + BlockSize * ((SentinelSize + MaxKeyBytes) / BlockSize + 1);
	constexpr int32 Sha1DigestSize = 20;
	constexpr int32 DigestBytesUsed = 16;

	// Mixed into the derivation so that one provider's file never decrypts under another's key.
	constexpr ANSICHAR AnthropicLabel[] = "orlix-anthropic-key-v01";
	constexpr ANSICHAR OpenAILabel[] = "orlix-openai-key-v01";
	constexpr ANSICHAR MinimaxLabel[] = "orlix-minimax-key-v01";
	static_assert(sizeof(AnthropicLabel) - 1 == 23 && sizeof(OpenAILabel) - 1 == 20 && sizeof(MinimaxLabel) - 1 == 21);

	// First four plaintext bytes: a mismatch means another login id, another provider or a damaged file.
	constexpr uint8 AnthropicSentinel[SentinelSize] = {'A', 'N', 'T', 'K'};
	constexpr uint8 OpenAISentinel[SentinelSize] = {'O', 'A', 'I', 'K'};
	constexpr uint8 MinimaxSentinel[SentinelSize] = {'M', 'M', 'X', 'K'};

	static_assert(FAES::FAESKey::KeySize == 2 * DigestBytesUsed);
	static_assert(FAES::AESBlockSize == BlockSize);
	static_assert(MaxFileSize == 4132);

	// Through a volatile pointer, so the compiler cannot drop the stores to memory freed just after.
	void WipeBytes(void* Data, SIZE_T NumBytes)
	{
		volatile uint8* Bytes = static_cast<volatile uint8*>(Data);
		while (NumBytes-- > 0)
		{
			*Bytes++ = 0;
		}
	}

	void WipeBytes(TArray<uint8>& Bytes)
	{
		WipeBytes(Bytes.GetData(), Bytes.Num());
	}

	void HashChunk(uint8 Counter, const ANSICHAR* Label, const FTCHARToUTF8& LoginId, const uint8* Salt, uint8 (&OutDigest)[Sha1DigestSize])
	{
		FSHA1 Sha;
		Sha.Update(&Counter, 1);
		Sha.Update(reinterpret_cast<const uint8*>(Label), FCStringAnsi::Strlen(Label));
		Sha.Update(reinterpret_cast<const uint8*>(LoginId.Get()), LoginId.Length());
		Sha.Update(Salt, SaltSize);
		Sha.Final();
		Sha.GetHash(OutDigest);
	}

	FAES::FAESKey DeriveKey(const uint8* Salt, const ANSICHAR* Label)
	{
		const FTCHARToUTF8 LoginId(*FPlatformMisc::GetLoginId());
		FAES::FAESKey Key;
		uint8 Digest[Sha1DigestSize];
		HashChunk(1, Label, LoginId, Salt, Digest);
		FMemory::Memcpy(Key.Key, Digest, DigestBytesUsed);
		HashChunk(2, Label, LoginId, Salt, Digest);
		FMemory::Memcpy(Key.Key + DigestBytesUsed, Digest, DigestBytesUsed);
		WipeBytes(Digest, sizeof(Digest));
		return Key;
	}

	void WriteSalt(uint8* Out)
	{
		const FGuid Guid = FGuid::NewGuid();
		const uint32 Parts[] = {Guid.A, Guid.B, Guid.C, Guid.D};
		for (const uint32 Part : Parts)
		{
			*Out++ = static_cast<uint8>(Part);
			*Out++ = static_cast<uint8>(Part >> 8);
			*Out++ = static_cast<uint8>(Part >> 16);
			*Out++ = static_cast<uint8>(Part >> 24);
		}
	}

	// Well-formed UTF-8 without control characters (C0, DEL, C1). The check value sits in the first
	// block and the padding in the last, so a changed middle block decrypts to noise that only this
	// catches.
	bool IsPrintableUtf8(const uint8* Bytes, int32 NumBytes)
	{
		int32 Index = 0;
		while (Index < NumBytes)
		{
			const uint8 Lead = Bytes[Index];
			uint32 CodePoint = 0;
			int32 NumContinuation = 0;
			uint32 MinCodePoint = 0;
			if (Lead < 0x80) { CodePoint = Lead; }
			else if ((Lead & 0xE0) == 0xC0) { CodePoint = Lead & 0x1F; NumContinuation = 1; MinCodePoint = 0x80; }
			else if ((Lead & 0xF0) == 0xE0) { CodePoint = Lead & 0x0F; NumContinuation = 2; MinCodePoint = 0x800; }
			else if ((Lead & 0xF8) == 0xF0) { CodePoint = Lead & 0x07; NumContinuation = 3; MinCodePoint = 0x10000; }
			else { return false; }
			if (Index + NumContinuation >= NumBytes)
			{
				return false;
			}
			for (int32 Offset = 1; Offset <= NumContinuation; ++Offset)
			{
				const uint8 Continuation = Bytes[Index + Offset];
				if ((Continuation & 0xC0) != 0x80)
				{
					return false;
				}
				CodePoint = (CodePoint << 6) | (Continuation & 0x3F);
			}
			const bool bControl = CodePoint < 0x20 || (CodePoint >= 0x7F && CodePoint <= 0x9F);
			const bool bSurrogate = CodePoint >= 0xD800 && CodePoint <= 0xDFFF;
			if (CodePoint < MinCodePoint || CodePoint > 0x10FFFF || bSurrogate || bControl)
			{
				return false;
			}
			Index += 1 + NumContinuation;
		}
		return true;
	}

	// Checks the padding, the check value and the key part of a decrypted plaintext.
	bool DecodePlaintext(const uint8* Plaintext, int32 NumBytes, const uint8* Sentinel, FString& OutKey)
	{
		const uint8 Padding = Plaintext[NumBytes - 1];
		if (Padding == 0 || Padding > BlockSize)
		{
			return false;
		}
		for (int32 Offset = 1; Offset <= Padding; ++Offset)
		{
			if (Plaintext[NumBytes - Offset] != Padding)
			{
				return false;
			}
		}
		const int32 KeyEnd = NumBytes - Padding;
		if (KeyEnd < SentinelSize || FMemory::Memcmp(Plaintext, Sentinel, SentinelSize) != 0)
		{
			return false;
		}
		const uint8* KeyBytes = Plaintext + SentinelSize;
		const int32 NumKeyBytes = KeyEnd - SentinelSize;
		if (NumKeyBytes < 1 || NumKeyBytes > MaxKeyBytes || !IsPrintableUtf8(KeyBytes, NumKeyBytes))
		{
			return false;
		}
		const FUTF8ToTCHAR Converted(reinterpret_cast<const ANSICHAR*>(KeyBytes), NumKeyBytes);
		OutKey = FString(Converted.Length(), Converted.Get());
		return !OutKey.IsEmpty();
	}

	bool SaveKeyInternal(const FString& Key, const FString& Path, const ANSICHAR* Label, const uint8* Sentinel)
	{
		if (Key.IsEmpty() || Path.IsEmpty())
		{
			return false;
		}
		// A key the load would refuse (control characters) is not stored at all.
		const FTCHARToUTF8 KeyUtf8(*Key, Key.Len());
		const int32 NumKeyBytes = KeyUtf8.Length();
		if (NumKeyBytes == 0 || NumKeyBytes > MaxKeyBytes || !IsPrintableUtf8(reinterpret_cast<const uint8*>(KeyUtf8.Get()), NumKeyBytes))
		{
			return false;
		}

		// The file image is built in one buffer and encrypted in place after the header.
		const int32 Padding = BlockSize - (SentinelSize + NumKeyBytes) % BlockSize;
		const int32 NumPlaintextBytes = SentinelSize + NumKeyBytes + Padding;
		TArray<uint8> Image;
		Image.SetNumUninitialized(HeaderSize + NumPlaintextBytes);
		uint8* Salt = Image.GetData() + MagicSize;
		uint8* Plaintext = Image.GetData() + HeaderSize;
		FMemory::Memcpy(Image.GetData(), Magic, MagicSize);
		WriteSalt(Salt);
		FMemory::Memcpy(Plaintext, Sentinel, SentinelSize);
		FMemory::Memcpy(Plaintext + SentinelSize, KeyUtf8.Get(), NumKeyBytes);
		FMemory::Memset(Plaintext + SentinelSize + NumKeyBytes, static_cast<uint8>(Padding), Padding);

		FAES::FAESKey AesKey = DeriveKey(Salt, Label);
		FAES::EncryptData(Plaintext, NumPlaintextBytes, AesKey);
		WipeBytes(AesKey.Key, sizeof(AesKey.Key));

		OrlixAIFileUtils::MakePrivateDirectoryTree(FPaths::GetPath(Path));
		const bool bSaved = OrlixAIFileUtils::SaveBytesAtomically(Image, Path, true);
		WipeBytes(Image);
		if (!bSaved)
		{
			UE_LOG(LogOrlixAIKeyStore, Warning, TEXT("KeyStore: failed to write %s"), *Path);
		}
		return bSaved;
	}

	// A key file is read only as a regular file, never through a symbolic link; the has-key functions
	// follow the same rule so that they never report a key that cannot load. A link is reported once per
	// path for the run of the editor, as start-up and the panel ask again and again.
	bool IsKeyStoreRegularFile(const FString& Path)
	{
		struct stat Info;
		if (Path.IsEmpty() || lstat(TCHAR_TO_UTF8(*Path), &Info) != 0)
		{
			return false;
		}
		if (S_ISLNK(Info.st_mode))
		{
			static TSet<FString> ReportedLinks;
			bool bAlreadyReported = false;
			ReportedLinks.Add(Path, &bAlreadyReported);
			UE_CLOG(!bAlreadyReported, LogOrlixAIKeyStore, Warning, TEXT("KeyStore: ignoring %s: it is a symbolic link, not a regular file"), *Path);
			return false;
		}
		return S_ISREG(Info.st_mode);
	}

	bool LoadKeyInternal(FString& OutKey, const FString& Path, const ANSICHAR* Label, const uint8* Sentinel)
	{
		OutKey.Empty();
		if (!IsKeyStoreRegularFile(Path))
		{
			return false;
		}
		// Bounded by the largest valid file, so a planted huge file is refused before it is read.
		TArray<uint8> Bytes;
		if (!OrlixAIFileUtils::LoadRegularFile(Path, MaxFileSize, Bytes)
			|| Bytes.Num() < MinFileSize
			|| FMemory::Memcmp(Bytes.GetData(), Magic, MagicSize) != 0
			|| (Bytes.Num() - HeaderSize) % BlockSize != 0)
		{
			return false;
		}
		uint8* Ciphertext = Bytes.GetData() + HeaderSize;
		const int32 NumCiphertextBytes = Bytes.Num() - HeaderSize;
		FAES::FAESKey AesKey = DeriveKey(Bytes.GetData() + MagicSize, Label);
		FAES::DecryptData(Ciphertext, NumCiphertextBytes, AesKey);
		WipeBytes(AesKey.Key, sizeof(AesKey.Key));

		const bool bLoaded = DecodePlaintext(Ciphertext, NumCiphertextBytes, Sentinel, OutKey);
		WipeBytes(Bytes);
		return bLoaded;
	}

	// Empty when no home folder is known, so that no key is ever written relative to the working folder.
	FString KeyFilePath(const TCHAR* FileName)
	{
		const FString ConfigDir = FOrlixAIModule::GetConfigDir();
		return ConfigDir.IsEmpty() ? FString() : ConfigDir / FileName;
	}

	bool ClearKeyFile(const FString& Path)
	{
		IFileManager& FileManager = IFileManager::Get();
		if (!FileManager.FileExists(*Path))
		{
			return true;
		}
		return FileManager.Delete(*Path, false, true, false);
	}
}

FString OrlixAIKeyStore::GetAnthropicKeyPath()
{
	return KeyFilePath(TEXT("anthropic_key.enc"));
}

FString OrlixAIKeyStore::GetOpenAIKeyPath()
{
	return KeyFilePath(TEXT("openai_key.enc"));
}

FString OrlixAIKeyStore::GetMinimaxKeyPath()
{
	return KeyFilePath(TEXT("minimax_key.enc"));
}

bool OrlixAIKeyStore::HasAnthropicKey()
{
	return IsKeyStoreRegularFile(GetAnthropicKeyPath());
}

bool OrlixAIKeyStore::HasOpenAIKey()
{
	return IsKeyStoreRegularFile(GetOpenAIKeyPath());
}

bool OrlixAIKeyStore::HasMinimaxKey()
{
	return IsKeyStoreRegularFile(GetMinimaxKeyPath());
}

bool OrlixAIKeyStore::SaveAnthropicKey(const FString& Key)
{
	return SaveKeyInternal(Key, GetAnthropicKeyPath(), AnthropicLabel, AnthropicSentinel);
}

bool OrlixAIKeyStore::SaveOpenAIKey(const FString& Key)
{
	return SaveKeyInternal(Key, GetOpenAIKeyPath(), OpenAILabel, OpenAISentinel);
}

bool OrlixAIKeyStore::SaveMinimaxKey(const FString& Key)
{
	return SaveKeyInternal(Key, GetMinimaxKeyPath(), MinimaxLabel, MinimaxSentinel);
}

bool OrlixAIKeyStore::LoadAnthropicKey(FString& OutKey)
{
	return LoadKeyInternal(OutKey, GetAnthropicKeyPath(), AnthropicLabel, AnthropicSentinel);
}

bool OrlixAIKeyStore::LoadOpenAIKey(FString& OutKey)
{
	return LoadKeyInternal(OutKey, GetOpenAIKeyPath(), OpenAILabel, OpenAISentinel);
}

bool OrlixAIKeyStore::LoadMinimaxKey(FString& OutKey)
{
	return LoadKeyInternal(OutKey, GetMinimaxKeyPath(), MinimaxLabel, MinimaxSentinel);
}

bool OrlixAIKeyStore::ClearAnthropicKey()
{
	return ClearKeyFile(GetAnthropicKeyPath());
}

bool OrlixAIKeyStore::ClearOpenAIKey()
{
	return ClearKeyFile(GetOpenAIKeyPath());
}

bool OrlixAIKeyStore::ClearMinimaxKey()
{
	return ClearKeyFile(GetMinimaxKeyPath());
}
