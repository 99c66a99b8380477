#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"

/**
 * Fields of a "CustomProperties Pin (...)" record of node text. The record's fields lie between its first opening
 * parenthesis and the one that closes it, separated by commas; a comma or parenthesis inside a quoted value or
 * inside parentheses opened in a value separates nothing. In a quoted value a backslash takes the character after
 * it as it is, as the engine writes and reads such values ("\"" and "\\"). Keys compare without regard to case.
 * Text inside quotes is never read as fields, so a value that looks like a field ("LinkedTo=(...)") stays a value.
 */
namespace OrlixAIT3DRecord
{
	/** One "Key=Value" field, white space around it and around its '=' left out. */
	struct FPinField
	{
		/** Where the field, and its key, start. */
		int32 Start = 0;
		/** One past the key; Start when the field has no '=' (then it has no key, and its value is the whole field). */
		int32 KeyEnd = 0;
		int32 ValueStart = 0;
		/** One past the field. */
		int32 End = 0;
	};

	/** A record split into its fields. */
	struct FPinRecordFields
	{
		/** The record's opening parenthesis; INDEX_NONE when it has none (and no fields). */
		int32 OpenParen = INDEX_NONE;
		/** The parenthesis that closes it; INDEX_NONE when the record ends first. */
		int32 CloseParen = INDEX_NONE;
		/** The non-empty fields in order. */
		TArray<FPinField> Fields;
	};

	/** The bits of Chars, each below 64, as IsOneOfChars tests them: a record's few special characters in one word. */
	constexpr uint64 CharMask(const char* Chars)
	{
		uint64 Mask = 0;
		for (; *Chars; ++Chars)
		{
			Mask |= uint64(1) << static_cast<uint32>(*Chars);
		}
		return Mask;
	}

	/** True when Ch is one of the characters whose bits Mask sets; a letter, most of a record, is told apart by one comparison. */
	constexpr bool IsOneOfChars(TCHAR Ch, uint64 Mask)
	{
		return static_cast<uint32>(Ch) < 64 && ((Mask >> static_cast<uint32>(Ch)) & 1) != 0;
	}

	/** One past the closing quote of the quoted text whose opening quote is at Quote; INDEX_NONE when it is not closed. */
	ORLIXAI_API int32 SkipQuoted(const FString& Text, int32 Quote);
	/** The same in text read where it stands: Chars, Len units long. */
	ORLIXAI_API int32 SkipQuoted(const TCHAR* Chars, int32 Len, int32 Quote);
	/** Where Needle first stands outside double quotes in Text, compared without case; INDEX_NONE when it does not. */
	ORLIXAI_API int32 FindOutsideQuotes(const FString& Text, const TCHAR* Needle);
	/** The record's fields. */
	ORLIXAI_API FPinRecordFields ReadPinRecordFields(const FString& Record);
	/** The same in a record read where it stands: Chars, Len units long. */
	ORLIXAI_API FPinRecordFields ReadPinRecordFields(const TCHAR* Chars, int32 Len);
	/** True when the field's key is Key, without regard to case. */
	ORLIXAI_API bool PinFieldKeyIs(const FString& Record, const FPinField& Field, const TCHAR* Key);
	/** The field's value as read: the text between its quotes (escapes kept; empty when unclosed), else the value as written. */
	ORLIXAI_API FString ReadPinFieldValue(const FString& Record, const FPinField& Field);
	/** Where that value starts and how long it is, in a record read where it stands: Chars, Len units long. */
	ORLIXAI_API void LocatePinFieldValue(const TCHAR* Chars, int32 Len, const FPinField& Field, int32& OutStart, int32& OutLen);
	/** The value of the first field with the key, as read; empty when absent. */
	ORLIXAI_API FString ReadPinField(const FString& Record, const TCHAR* Key);
	/**
	 * The record without the first field with the key, together with the comma before it (or, when it is the first
	 * field, the comma after it); everything else stays as it was. An absent field leaves the record as it is.
	 */
	ORLIXAI_API FString RemovePinField(const FString& Record, const TCHAR* Key);
	/**
	 * Calls Visit with where each line of Text starts and how long it is, without the white space around it: lines
	 * end at "\n" or "\r" and blank ones are skipped, as ParseIntoArrayLines and TrimStartAndEnd give them, without
	 * copying the text. Stops when Visit returns false.
	 */
	ORLIXAI_API void ForEachTrimmedLine(const FString& Text, TFunctionRef<bool(int32 Start, int32 Len)> Visit);
	/** True when the line of Text at Start, Len characters long, begins with Prefix in any case. */
	ORLIXAI_API bool LineStartsWith(const FString& Text, int32 Start, int32 Len, const TCHAR* Prefix);
	/** The object name after Name=" of a "Begin Object" line; empty when it has none. */
	ORLIXAI_API FString ReadBlockName(const FString& Line);
	/** The "LinkedTo=(Node PinId,...)" field's entries as (node name, pin id) pairs in order; empty when absent. */
	ORLIXAI_API TArray<TPair<FString, FString>> ReadLinkedTo(const FString& Record);

	/** One pin record of node text as the import steps read it. */
	struct FImportPinRecord
	{
		/** Where the record's line starts in the text, and its length, without the white space around it. */
		int32 Start = 0;
		int32 Len = 0;
		/** The top-level block whose own record it is; INDEX_NONE for a record of a nested block or of no block. */
		int32 Block = INDEX_NONE;
		/** Its PinId field read as a GUID (white space around it left out); bPinIdParsed is false when that fails. */
		FGuid PinId;
		bool bPinIdParsed = false;
		/** Its PinName field is there but reads empty (the editor leaves the field out for a pin named None). */
		bool bPinNameEmpty = false;
		/** Its LinkedTo entries, as ReadLinkedTo gives them. */
		TArray<TPair<FString, FString>> Links;
		/**
		 * Its line opens a parenthesis outside quotes and closes as many as it opens (a backslash in quotes takes the unit
		 * after it as it is; an unclosed quote runs to the end of the line).
		 */
		bool bParenthesesBalanced = false;
	};

	/** A top-level block of node text as the import steps read it. */
	struct FImportTextBlock
	{
		/** The NodeGuid it asks for; zero when it asks for none. */
		FGuid NodeGuid;
		/** Its own pin records, as indices into FImportText::PinRecords. */
		TArray<int32> PinRecords;
	};

	/**
	 * Node text read once for the import steps (link dropping, validation, wiring): its blocks, and of every pin record
	 * the fields and parentheses they check, each record split into its fields once, where it stands in the text.
	 */
	struct FImportText
	{
		TArray<FImportTextBlock> Blocks;
		/** The non-empty name of every block, nested ones included. */
		TSet<FString> BlockNames;
		/** Every "CustomProperties Pin" line in text order, whatever block it stands in. */
		TArray<FImportPinRecord> PinRecords;
	};

	/**
	 * The text's blocks and pin records: a "Begin Object" line opens a block and an "End Object" line closes one; a
	 * "NodeGuid=" line and the pin records directly in a top-level block belong to it.
	 */
	ORLIXAI_API FImportText ReadImportText(const FString& Text);
}
