/*
 * Checks AES, SHA-1, Base64 and CRC-32 against fixed, published answers, so that an error shared
 * by an encoder and its decoder still shows. Two local helpers turn hex digits or plain text into
 * byte arrays, which then go to the routine under test. Binary results are mostly turned back into
 * hex text, so that a failed comparison prints something readable. The tests share no state, and
 * each hasher or key lives within one test.
 */
#include "CoreMinimal.h"
#include "Misc/AES.h"
#include "Misc/Base64.h"
#include "Misc/Crc.h"
#include "Misc/SecureHash.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	TArray<uint8> FromHex(const TCHAR* Hex)
	{
		TArray<uint8> Bytes;
		// Two digits make a byte, rounded up so that an odd digit still has room: 64 digits give
		// 65 / 2 = 32 bytes, 3 digits give 2.
		Bytes.SetNumZeroed((FCString::Strlen(Hex) + 1) / 2);
		HexToBytes(Hex, Bytes.GetData());
		return Bytes;
	}

	// The length comes from strlen, so the terminator is left out and text stops at its first zero
	// byte. Data with zeros inside has to be listed byte by byte, as Binary is below.
	TArray<uint8> FromText(const char* Text) { return TArray<uint8>(reinterpret_cast<const uint8*>(Text), static_cast<int32>(std::strlen(Text))); }
}

TEST(FAESTest, MatchesTheFips197VectorInPlace)
{
	FAES::FAESKey Key;
	const TArray<uint8> KeyBytes = FromHex(TEXT("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f"));
	// Copies KeySize bytes whatever the array holds, so the hex string must supply at least that
	// many.
	FMemory::Memcpy(Key.Key, KeyBytes.GetData(), FAES::FAESKey::KeySize);
	EXPECT_TRUE(Key.IsValid());

	// Two blocks: ECB encrypts each the same way.
	TArray<uint8> Data = FromHex(TEXT("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff"));
	FAES::EncryptData(Data.GetData(), Data.Num(), Key);
	EXPECT_EQ(BytesToHexLower(Data.GetData(), Data.Num()), FString(TEXT("8ea2b7ca516745bfeafc49904b4960898ea2b7ca516745bfeafc49904b496089")));
	// Data now holds the ciphertext. Decrypting through the overload that takes raw key bytes also
	// proves that both overloads read the key alike.
	FAES::DecryptData(Data.GetData(), Data.Num(), KeyBytes.GetData(), KeyBytes.Num());
	EXPECT_EQ(BytesToHexLower(Data.GetData(), Data.Num()), FString(TEXT("00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff")));

	Key.Reset();
	EXPECT_FALSE(Key.IsValid());
	EXPECT_EQ(FAES::AESBlockSize, 16u);
}

TEST(FSHA1Test, MatchesKnownDigests)
{
	const TArray<uint8> Abc = FromText("abc");
	EXPECT_EQ(FSHA1::HashBuffer(Abc.GetData(), Abc.Num()).ToString(), FString(TEXT("A9993E364706816ABA3E25717850C26C9CD0D89D")));

	// Fed in pieces, the same digest as one buffer.
	const char* Long = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
	FSHA1 Hasher;
	// The 56-byte message goes in as 10 and 46 bytes. With SHA-1's padding and length field it no
	// longer fits one 64-byte block, so a second block is hashed too.
	Hasher.Update(reinterpret_cast<const uint8*>(Long), 10);
	Hasher.Update(reinterpret_cast<const uint8*>(Long) + 10, std::strlen(Long) - 10);
	// Final must come before GetHash, since it adds the padding and completes the digest.
	Hasher.Final();
	uint8 Digest[FSHA1::DigestSize];
	Hasher.GetHash(Digest);
	EXPECT_EQ(BytesToHexLower(Digest, FSHA1::DigestSize), FString(TEXT("84983e441c3bd26ebaae4aa1f95129e5e54670f1")));

	FSHA1 Empty;
	EXPECT_EQ(Empty.Finalize().ToString(), FString(TEXT("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709")));

	// RFC 2202, test case 2.
	const TArray<uint8> Data = FromText("what do ya want for nothing?");
	FSHA1::HMACBuffer("Jefe", 4, Data.GetData(), Data.Num(), Digest);
	EXPECT_EQ(BytesToHexLower(Digest, FSHA1::DigestSize), FString(TEXT("effcdf6ae5eb2fa2d27416d5f184df9c259a7c79")));

	FSHAHash Parsed;
	// Lower-case digits must parse as well, though ToString writes capitals. The two failures
	// below are a string that is too short and one of full length with a non-hex character.
	EXPECT_TRUE(Parsed.FromString(TEXT("a9993e364706816aba3e25717850c26c9cd0d89d")));
	EXPECT_EQ(Parsed, FSHA1::HashBuffer(Abc.GetData(), Abc.Num()));
	EXPECT_FALSE(Parsed.FromString(TEXT("a9993e36")));
	EXPECT_FALSE(Parsed.FromString(TEXT("z9993e364706816aba3e25717850c26c9cd0d89d")));
}

TEST(FBase64Test, EncodesAndDecodesRfc4648Vectors)
{
	const TPair<const char*, const TCHAR*> Vectors[] = {
		{"", TEXT("")}, {"f", TEXT("Zg==")}, {"fo", TEXT("Zm8=")}, {"foo", TEXT("Zm9v")},
		{"foob", TEXT("Zm9vYg==")}, {"fooba", TEXT("Zm9vYmE=")}, {"foobar", TEXT("Zm9vYmFy")},
	};
	for (const TPair<const char*, const TCHAR*>& Vector : Vectors)
	{
		SCOPED_TRACE(Vector.Key);
		const TArray<uint8> Bytes = FromText(Vector.Key);
		// FString's == ignores case, but in Base64 the case of a letter changes the decoded bits,
		// so the comparison must be case-sensitive.
		EXPECT_TRUE(FBase64::Encode(Bytes).Equals(Vector.Value, ESearchCase::CaseSensitive));
		TArray<uint8> Decoded;
		ASSERT_TRUE(FBase64::Decode(Vector.Value, Decoded));
		EXPECT_EQ(Decoded, Bytes);
	}

	const TArray<uint8> Binary = {0x00, 0xFB, 0xFF, 0x3E};
	// 00 FB FF splits into the 6-bit values 0, 15, 47, 63, giving "APv/"; the lone 3E gives 15 and
	// 32, "Pg", plus two pads.
	EXPECT_TRUE(FBase64::Encode(Binary).Equals(TEXT("APv/Pg=="), ESearchCase::CaseSensitive));

	FString Text;
	ASSERT_TRUE(FBase64::Decode(FBase64::Encode(FString(TEXT("Привет, 世界"))), Text));
	EXPECT_EQ(Text, FString(TEXT("Привет, 世界")));

	// In order: a foreign character, a lone character (6 bits, less than a byte), one character
	// left over after a full group, incomplete padding, data after padding, and a space inside.
	const TCHAR* Bad[] = {TEXT("Zm9v!"), TEXT("Z"), TEXT("Zm9vY"), TEXT("Zg="), TEXT("Zg=a"), TEXT("Zm 9v")};
	for (const TCHAR* Input : Bad)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Input));
		TArray<uint8> Decoded;
		EXPECT_FALSE(FBase64::Decode(Input, Decoded));
	}
	TArray<uint8> Unpadded;
	// Leaving the padding out altogether is accepted, unlike the half-padded "Zg=" above.
	ASSERT_TRUE(FBase64::Decode(TEXT("Zm8"), Unpadded));
	EXPECT_EQ(Unpadded, FromText("fo"));
}

TEST(FCrcTest, MatchesTheStandardCheckValue)
{
	const TArray<uint8> Check = FromText("123456789");
	EXPECT_EQ(FCrc::MemCrc32(Check.GetData(), Check.Num()), 0xCBF43926u);
	// The CRC of the first 4 bytes is passed in as the start value for the other 5.
	EXPECT_EQ(FCrc::MemCrc32(Check.GetData() + 4, 5, FCrc::MemCrc32(Check.GetData(), 4)), 0xCBF43926u) << "continues a running value";
	// Characters count as four bytes each.
	const uint8 Wide[] = {'a', 0, 0, 0, 'b', 0, 0, 0};
	EXPECT_EQ(FCrc::StrCrc32(TEXT("ab")), FCrc::MemCrc32(Wide, sizeof(Wide)));
}
