#pragma once

#include "CoreMinimal.h"
#include "Containers/StringView.h"
#include "Templates/Function.h"

/**
 * The editor's copy-and-paste text of objects ("T3D"), read into and written from a neutral tree of
 * object blocks. It knows the text's shape, not the classes: the node exporter and importer give the
 * blocks their meaning.
 *
 *   Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name="K2Node_CallFunction_0" ExportPath="..."
 *      FunctionReference=(MemberName="PrintString")
 *      NodePosX=256
 *      CustomProperties Pin (PinId=...,PinName="execute",...,LinkedTo=(K2Node_Event_0 0123...,),)
 *   End Object
 *
 * Reading never fails and never loops: lines outside blocks and stray "End Object" lines are ignored, a
 * block still open at the end of the text is dropped, and blocks nested deeper than MaxBlockDepth are
 * skipped with everything inside them.
 *
 * The engine has no such header: the reader is exported only for the stand-in's own tests and fuzzers.
 */
namespace UE::T3D
{
	/** One "Key=Value" line of a block; the value is the raw text after the first '='. */
	struct FPropertyLine
	{
		FString Name;
		FString Value;
		/** An operation on an array property instead of a value ("Name.RemoveIndex(2)"): Name holds the whole line. */
		bool bIsArrayOperation = false;
	};

	/** One "Begin Object" ... "End Object" block. */
	struct FObjectBlock
	{
		/** The Class= attribute as written (a class path or a short name); empty in a block that defines a sub-object declared before. */
		FString ClassName;
		/** The Name= attribute without its quotes. */
		FString ObjectName;
		FString ExportPath;
		TArray<FPropertyLine> Properties;
		/** The text after "CustomProperties " of each such line ("Pin (...)"). */
		TArray<FString> CustomProperties;
		TArray<FObjectBlock> SubObjects;
	};

	/**
	 * Where the first line break ('\n' or '\r') at or after From stands in Text, TextLen units long, else TextLen. Eight
	 * units are tested at a time, so that long lines are passed over quickly.
	 */
	ORLIX_STANDIN_API int32 FindLineBreak(const TCHAR* Text, int32 From, int32 TextLen);

	/** Blocks nested deeper than this are skipped. */
	constexpr int32 MaxBlockDepth = 16;

	/** The top-level blocks of Text, in text order. */
	ORLIX_STANDIN_API TArray<FObjectBlock> ReadBlocks(const FString& Text);
	/** The text of the blocks, each line indented three spaces per level, lines ended by "\n". */
	ORLIX_STANDIN_API FString WriteBlocks(const TArray<FObjectBlock>& Blocks);

	/**
	 * The lines WriteBlocks writes, one at a time, for a writer that walks its objects itself and so never holds their
	 * blocks: each appended to Out at Depth (three spaces per level) and ended by "\n". A block's body lines stand one
	 * level deeper than its "Begin Object" line. An empty class name or export path is left out of the line.
	 */
	ORLIX_STANDIN_API void WriteBeginObjectLine(FString& Out, int32 Depth, const FString& ClassName, const FString& ObjectName, const FString& ExportPath);
	ORLIX_STANDIN_API void WritePropertyLine(FString& Out, int32 Depth, const FString& Name, const FString& Value);
	/** "Name.RemoveIndex(Index)": the element the defaults' array has at Index and the written array does not. */
	ORLIX_STANDIN_API void WriteRemoveIndexLine(FString& Out, int32 Depth, const FString& Name, int32 Index);
	/** Whether Line is an array operation the editor writes ("Name.RemoveIndex(2)"); OutName and OutIndex are its parts. */
	ORLIX_STANDIN_API bool ParseRemoveIndexLine(const FString& Line, FString& OutName, int32& OutIndex);
	/** Record is the text after "CustomProperties ", RecordLen units long. */
	ORLIX_STANDIN_API void WriteCustomPropertiesLine(FString& Out, int32 Depth, const TCHAR* Record, int32 RecordLen);
	ORLIX_STANDIN_API void WriteEndObjectLine(FString& Out, int32 Depth);

	/** One "Key=Value" field of a parenthesised record; the value is the raw text. */
	struct FField
	{
		FString Key;
		FString Value;
	};

	/**
	 * The fields of "(Key=Value,Key=Value,...)" (the parentheses optional), in order. A value runs to the
	 * next ',' or ')' outside quotes and outside parentheses opened in it; a trailing comma is allowed; an
	 * unterminated quote or parenthesis ends the value at the end of the text. Fields without '=' are kept
	 * with an empty key.
	 */
	ORLIX_STANDIN_API TArray<FField> ReadFields(const FString& Record);
	/**
	 * The fields ReadFields gives, read where they stand in Record (Len units long), without copies: Visit takes each key
	 * and value in order (the key empty in a field without '=') and returns false to stop there.
	 */
	ORLIX_STANDIN_API void VisitFields(const TCHAR* Record, int32 Len, const TFunctionRef<bool(FStringView Key, FStringView Value)>& Visit);
	/** The value of the first field named Key (case-insensitive), or null. */
	ORLIX_STANDIN_API const FString* FindField(const TArray<FField>& Fields, const TCHAR* Key);

	/** The items of a list value "(A,B,)" (the parentheses optional), trimmed, empty items dropped. */
	ORLIX_STANDIN_API TArray<FString> ReadList(const FString& Value);

	/** "\"...\"" with the engine's escapes for quotes, backslashes and control characters. */
	ORLIX_STANDIN_API FString Quote(const FString& Text);
	/** The text of a quoted value with escapes resolved; a value without quotes is returned as it is. */
	ORLIX_STANDIN_API FString Unquote(const FString& Value);
}
