/*
 * Loads whole files as bytes, text or lines, and saves bytes or text. The loaders build on one
 * another, from LoadFileToArray through BufferToString to LoadFileToStringArray. Both save
 * functions end in WriteBytes, text being encoded in memory first. Strings are held as UTF-16, and
 * a byte order mark at the start of a file decides how its text is read.
 */
#include "Misc/FileHelper.h"
#include "CoreMinimal.h"

namespace
{
	bool IsPureAnsi(FStringView String)
	{
		for (const TCHAR C : String)
		{
			if (C > 0x7f)
			{
				return false;
			}
		}
		return true;
	}

	bool WriteBytes(const void* Data, int64 Size, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
	{
		TUniquePtr<FArchive> Writer(FileManager->CreateFileWriter(Filename, WriteFlags));
		if (!Writer)
		{
			return false;
		}
		Writer->Serialize(const_cast<void*>(Data), Size);
		// Close has the last word on success, so its result is returned rather than assumed.
		return Writer->Close();
	}

	std::string EncodeString(FStringView String, FFileHelper::EEncodingOptions EncodingOptions)
	{
		using EEncodingOptions = FFileHelper::EEncodingOptions;
		std::string Bytes;
		// AutoDetect writes plain ASCII as one byte a character and switches to UTF-16 as soon as
		// one character lies above 0x7f.
		const bool bUnicode = EncodingOptions == EEncodingOptions::ForceUnicode || (EncodingOptions == EEncodingOptions::AutoDetect && !IsPureAnsi(String));
		if (EncodingOptions == EEncodingOptions::ForceUTF8 || EncodingOptions == EEncodingOptions::ForceUTF8WithoutBOM)
		{
			if (EncodingOptions == EEncodingOptions::ForceUTF8)
			{
				Bytes = "\xEF\xBB\xBF";
			}
			Bytes += UE::Core::Utf16ToUtf8(String.GetData(), String.Len());
		}
		else if (bUnicode)
		{
			Bytes.reserve(2 + 2 * String.Len());
			Bytes += "\xFF\xFE";
			for (const TCHAR C : String)
			{
				// The low byte goes first, to match the FF FE mark: U+0041 is written as 41 00.
				// Surrogate pairs pass through as two units.
				Bytes.push_back(static_cast<char>(C & 0xff));
				Bytes.push_back(static_cast<char>(C >> 8));
			}
		}
		else
		{
			Bytes.reserve(String.Len());
			for (const TCHAR C : String)
			{
				// AutoDetect comes here only with pure ASCII, so the question mark is for an
				// encoding that was forced.
				Bytes.push_back(C > 0x7f ? '?' : static_cast<char>(C));
			}
		}
		return Bytes;
	}
}

void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	std::u16string Text;
	// The UTF-16 branches read two bytes at a time, so an odd size must not enter them; such data
	// is read as UTF-8.
	const bool bEvenSize = Size >= 2 && (Size & 1) == 0;
	if (bEvenSize && Buffer[0] == 0xff && Buffer[1] == 0xfe)
	{
		Text.reserve(Size / 2 - 1);
		for (int32 Index = 2; Index < Size; Index += 2)
		{
			Text.push_back(static_cast<TCHAR>(Buffer[Index] | (Buffer[Index + 1] << 8)));
		}
	}
	else if (bEvenSize && Buffer[0] == 0xfe && Buffer[1] == 0xff)
	{
		Text.reserve(Size / 2 - 1);
		for (int32 Index = 2; Index < Size; Index += 2)
		{
			Text.push_back(static_cast<TCHAR>((Buffer[Index] << 8) | Buffer[Index + 1]));
		}
	}
	else
	{
		// The mark is skipped so that it doesn't turn up as the first character. Text without a
		// mark is read as UTF-8 too.
		if (Size >= 3 && Buffer[0] == 0xef && Buffer[1] == 0xbb && Buffer[2] == 0xbf)
		{
			Buffer += 3;
			Size -= 3;
		}
		Text = UE::Core::Utf8ToUtf16(reinterpret_cast<const ANSICHAR*>(Buffer), Size);
	}
	Result = FString(MoveTemp(Text));
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const TCHAR* Filename, uint32 Flags)
{
	TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(Filename, Flags));
	if (!Reader)
	{
		return false;
	}
	const int64 TotalSize = Reader->TotalSize();
	// The array is sized with an int32, so a larger file is refused before the result is touched.
	if (TotalSize < 0 || TotalSize > MAX_int32)
	{
		return false;
	}
	Result.Reset(static_cast<int32>(TotalSize));
	// The bytes need no clearing, as the read fills them. If Close then fails, the old contents
	// are already gone.
	Result.AddUninitialized(static_cast<int32>(TotalSize));
	Reader->Serialize(Result.GetData(), TotalSize);
	return Reader->Close();
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename, ReadFlags))
	{
		return false;
	}
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	Result.Reset();
	int32 LineStart = 0;
	for (int32 Index = 0; Index < Text.Len(); ++Index)
	{
		if (Text[Index] == '\r' || Text[Index] == '\n')
		{
			Result.Add(Text.Mid(LineStart, Index - LineStart));
			// A carriage return and line feed pair is one line end, so the second character is
			// skipped; otherwise each such line would be followed by an empty one.
			if (Text[Index] == '\r' && Index + 1 < Text.Len() && Text[Index + 1] == '\n')
			{
				++Index;
			}
			LineStart = Index + 1;
		}
	}
	// Adds a last line that has no line end. "a\n\nb" gives "a", an empty line and "b", while a
	// closing line end adds nothing.
	if (LineStart < Text.Len())
	{
		Result.Add(Text.Mid(LineStart));
	}
	return true;
}

bool FFileHelper::SaveArrayToFile(TArrayView64<const uint8> Array, const TCHAR* Filename, IFileManager* FileManager, uint32 WriteFlags)
{
	return WriteBytes(Array.GetData(), Array.Num(), Filename, FileManager, WriteFlags);
}

bool FFileHelper::SaveStringToFile(FStringView String, const TCHAR* Filename, EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	const std::string Bytes = EncodeString(String, EncodingOptions);
	return WriteBytes(Bytes.data(), static_cast<int64>(Bytes.size()), Filename, FileManager, WriteFlags);
}
