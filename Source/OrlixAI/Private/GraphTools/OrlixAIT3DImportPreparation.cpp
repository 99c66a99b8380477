// Preparation of node text written by the model: fresh GUIDs for placeholders, complete references to the
// engine's standard macros, and the checks that keep the import from mangling the text.

#include "OrlixAIModule.h"

#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "Misc/Guid.h"
#include "OrlixAILog.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	bool T3DPrepIsPlaceholderChar(TCHAR Ch)
	{
		return (Ch >= 'A' && Ch <= 'Z') || (Ch >= 'a' && Ch <= 'z') || (Ch >= '0' && Ch <= '9') || Ch == '_';
	}

	/**
	 * True when the underscore at Underscore in Chars, Len units long, is that of "K2Node_MacroInstan", the name of the
	 * macro-instance node without its last two letters, in any case: they are hex digits a GUID put in place of a token
	 * may supply, so every such name the text has after its resolution is found by its underscore before it.
	 */
	bool T3DPrepNamesMacroInstanceAt(const TCHAR* Chars, int32 Underscore, int32 Len)
	{
		constexpr int32 StemLen = 6;
		constexpr int32 NameLen = 18;
		// Most underscores of node text are followed by some other node class or a number: one unit tells them apart.
		return Underscore >= StemLen && Underscore - StemLen + NameLen <= Len && (Chars[Underscore + 1] == 'M' || Chars[Underscore + 1] == 'm')
			&& FCString::Strnicmp(Chars + Underscore - StemLen, TEXT("K2Node_MacroInstan"), NameLen) == 0;
	}

	/**
	 * The next placeholder token at or after From, anywhere in a word: "LINK_", "GUID_", "NODEREF_" or "ID_" in
	 * capitals, then one or more letters, digits or underscores, all taken. Its start, with OutEnd one past it;
	 * INDEX_NONE when there is none. One pass over the text, no copy of it. Sets bInOutNamesMacroInstance when an
	 * underscore it passes is that of a macro-instance node's name (see T3DPrepNamesMacroInstanceAt).
	 */
	int32 T3DPrepFindPlaceholder(const FString& Text, int32 From, int32& OutEnd, bool& bInOutNamesMacroInstance)
	{
		// Every prefix ends in its only underscore, so tokens come in the order of their underscores: the text is searched
		// for underscores (four units at a time), and the letters before each are compared with the prefixes' stems,
		// longest first ("GUID" before "ID"), so that a token starts as early as it can.
		struct FStem
		{
			const TCHAR* Text;
			int32 Len;
		};
		static const FStem Stems[] = {{TEXT("NODEREF"), 7}, {TEXT("LINK"), 4}, {TEXT("GUID"), 4}, {TEXT("ID"), 2}};
		const TCHAR* Chars = *Text;
		const int32 Len = Text.Len();
		for (int32 Underscore = OrlixAIUtils::FindFirstUnit(Chars, From, Len, TEXT('_')); Underscore + 1 < Len;
			 Underscore = OrlixAIUtils::FindFirstUnit(Chars, Underscore + 1, Len, TEXT('_')))
		{
			if (!T3DPrepIsPlaceholderChar(Chars[Underscore + 1]))
			{
				continue;
			}
			bInOutNamesMacroInstance = bInOutNamesMacroInstance || T3DPrepNamesMacroInstanceAt(Chars, Underscore, Len);
			// Every stem ends in 'F', 'K' or 'D': an underscore after any other unit (most in node names) starts no token.
			const TCHAR Before = Underscore > From ? Chars[Underscore - 1] : TEXT('_');
			if (Before != 'F' && Before != 'K' && Before != 'D')
			{
				continue;
			}
			for (const FStem& Stem : Stems)
			{
				const int32 At = Underscore - Stem.Len;
				if (At >= From && FCString::Strncmp(Chars + At, Stem.Text, Stem.Len) == 0)
				{
					OutEnd = Underscore + 1;
					while (OutEnd < Len && T3DPrepIsPlaceholderChar(Chars[OutEnd]))
					{
						++OutEnd;
					}
					return At;
				}
			}
		}
		return INDEX_NONE;
	}

	/**
	 * Text with every placeholder token replaced by one fresh GUID per token, case ignored (see ResolvePlaceholders);
	 * bOutMayNameMacroInstance is false when the result cannot name a macro-instance node, so that the macro references
	 * need no search of their own.
	 */
	FString T3DPrepResolvePlaceholders(const FString& Text, bool& bOutMayNameMacroInstance)
	{
		// One pass: each token is looked up (case-insensitively, as map keys compare) and given a fresh GUID the
		// first time it appears. The token is read into one string whose room every token reuses, and looked up once.
		bOutMayNameMacroInstance = false;
		TMap<FString, FGuid> Guids;
		FString Result;
		FString Token;
		int32 Copied = 0;
		int32 End = 0;
		for (int32 Begin = T3DPrepFindPlaceholder(Text, 0, End, bOutMayNameMacroInstance); Begin != INDEX_NONE;
			 Begin = T3DPrepFindPlaceholder(Text, Copied, End, bOutMayNameMacroInstance))
		{
			if (Guids.IsEmpty())
			{
				Result.Reserve(Text.Len() + 16);
			}
			Result.AppendChars(*Text + Copied, Begin - Copied);
			Token.Reset();
			Token.AppendChars(*Text + Begin, End - Begin);
			FGuid& Guid = Guids.FindOrAdd(Token);
			if (!Guid.IsValid())
			{
				Guid = FGuid::NewGuid();
			}
			Guid.AppendString(Result, EGuidFormats::Digits);
			Copied = End;
		}
		if (Guids.IsEmpty())
		{
			return Text;
		}
		Result.AppendChars(*Text + Copied, Text.Len() - Copied);
		return Result;
	}

	const TCHAR* const T3DMacroReferenceKey = TEXT("MacroGraphReference=(");
	/** How much of a refused pin record an error shows. */
	constexpr int32 T3DPrepShownRecordLength = 160;

	/** One macro graph of a standard macro library. */
	struct FMacroEntry
	{
		UBlueprint* Library = nullptr;
		UEdGraph* Graph = nullptr;
	};

	/** One pending rewrite of a macro reference: the span from the key through its closing parenthesis. */
	struct FReplacement
	{
		int32 Start = 0;
		int32 Length = 0;
		FString Text;
	};

	/** True for a GUID text (white space around it left out) that parses and is not all zero. */
	bool T3DPrepParseNonZeroGuid(const FString& Text, FGuid& OutGuid)
	{
		return FGuid::Parse(Text.TrimStartAndEnd(), OutGuid) && OutGuid.IsValid();
	}

	/** The text after the first Key up to the next comma or closing parenthesis (or the end), trimmed. */
	FString T3DPrepReadBareValue(const FString& Text, const TCHAR* Key)
	{
		const int32 KeyAt = Text.Find(Key, ESearchCase::IgnoreCase);
		if (KeyAt == INDEX_NONE)
		{
			return FString();
		}
		const int32 Start = KeyAt + FCString::Strlen(Key);
		int32 End = Start;
		while (End < Text.Len() && Text[End] != TEXT(',') && Text[End] != TEXT(')'))
		{
			++End;
		}
		return Text.Mid(Start, End - Start).TrimStartAndEnd();
	}

	/** The position of the parenthesis closing the one at OpenAt, quotes respected; INDEX_NONE when the text ends first. */
	int32 T3DPrepFindClosingParen(const FString& Text, int32 OpenAt)
	{
		int32 Depth = 0;
		bool bQuoted = false;
		for (int32 Index = OpenAt; Index < Text.Len(); ++Index)
		{
			const TCHAR Ch = Text[Index];
			if (Ch == TEXT('"') && (Index == 0 || Text[Index - 1] != TEXT('\\')))
			{
				bQuoted = !bQuoted;
			}
			else if (!bQuoted && Ch == TEXT('('))
			{
				++Depth;
			}
			else if (!bQuoted && Ch == TEXT(')') && --Depth == 0)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	/** The macro graphs of the engine's standard macro libraries by lower-case name; later libraries win. */
	TMap<FString, FMacroEntry> LoadStandardMacros()
	{
		static const TCHAR* const Libraries[] = {
			TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros"),
			TEXT("/Engine/EditorBlueprintResources/ActorMacros.ActorMacros"),
			TEXT("/Engine/EditorBlueprintResources/ActorComponentMacros.ActorComponentMacros"),
		};
		TMap<FString, FMacroEntry> Macros;
		for (const TCHAR* Path : Libraries)
		{
			UBlueprint* Library = LoadObject<UBlueprint>(nullptr, Path, nullptr, LOAD_NoWarn | LOAD_Quiet);
			if (!Library)
			{
				continue;
			}
			for (UEdGraph* Graph : Library->MacroGraphs)
			{
				if (Graph)
				{
					Macros.Add(Graph->GetName().ToLower(), FMacroEntry{Library, Graph});
				}
			}
		}
		return Macros;
	}

	bool IsMacroReferenceComplete(const FString& Inner)
	{
		FGuid GraphGuid;
		return Inner.Contains(TEXT("GraphBlueprint="), ESearchCase::IgnoreCase) && !Inner.Contains(TEXT("GraphBlueprint=None"), ESearchCase::IgnoreCase)
			&& !Inner.Contains(TEXT("GraphBlueprint=\"\""), ESearchCase::IgnoreCase) && T3DPrepParseNonZeroGuid(T3DPrepReadBareValue(Inner, TEXT("GraphGuid=")), GraphGuid);
	}

	/** The macro a reference names, in any of its forms (full reference value, path ending in ".Name", bare name); empty when none. */
	FString ReadReferencedMacroName(const FString& Inner)
	{
		const int32 KeyAt = Inner.Find(TEXT("MacroGraph="), ESearchCase::IgnoreCase);
		if (KeyAt == INDEX_NONE)
		{
			return FString();
		}
		const FString Rest = Inner.Mid(KeyAt + FCString::Strlen(TEXT("MacroGraph=")));
		FString Name;
		if (Rest.StartsWith(TEXT("\"")))
		{
			const int32 Close = Rest.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, 1);
			if (Close == INDEX_NONE)
			{
				return FString();
			}
			Name = Rest.Mid(1, Close - 1);
		}
		else
		{
			const int32 Comma = Rest.Find(TEXT(","));
			Name = Comma == INDEX_NONE ? Rest : Rest.Left(Comma);
		}
		Name.TrimStartAndEndInline();
		Name.RemoveFromEnd(TEXT("'"));
		int32 Cut = INDEX_NONE;
		if (Name.FindLastChar(TEXT('\''), Cut))
		{
			Name.RightChopInline(Cut + 1);
		}
		if (Name.FindLastChar(TEXT(':'), Cut) || Name.FindLastChar(TEXT('.'), Cut))
		{
			Name.RightChopInline(Cut + 1);
		}
		return Name.TrimStartAndEnd();
	}

	FString MakeCompleteMacroReference(const FMacroEntry& Entry)
	{
		return FString::Printf(TEXT("MacroGraphReference=(MacroGraph=\"%s'%s'\",GraphBlueprint=\"%s'%s'\",GraphGuid=%s)"), *Entry.Graph->GetClass()->GetPathName(),
			*Entry.Graph->GetPathName(), *Entry.Library->GetClass()->GetPathName(), *Entry.Library->GetPathName(), *Entry.Graph->GraphGuid.ToString(EGuidFormats::Digits));
	}

	/** Checks one pin record as read from Text; adds its PinId to Defined and its link targets to Referenced. */
	bool ValidateT3DPinRecord(const FString& Text, const OrlixAIT3DRecord::FImportPinRecord& Record, TSet<FGuid>& Defined, TArray<FGuid>& Referenced, FString& OutError)
	{
		// Only a refused record is copied out of the text, for its error.
		auto Shown = [&Text, &Record]() { return Text.Mid(Record.Start, FMath::Min(Record.Len, T3DPrepShownRecordLength)); };
		if (!Record.bParenthesesBalanced)
		{
			OutError = FString::Printf(TEXT("Unbalanced parentheses in pin record: %s"), *Shown());
			return false;
		}
		// Fields are read whole, so a value that reads like a field ("PinId=..." inside a quoted default) is not one.
		if (!Record.bPinIdParsed || !Record.PinId.IsValid())
		{
			OutError = FString::Printf(TEXT("Pin record has a missing or invalid PinId ('%s'): %s"), *OrlixAIT3DRecord::ReadPinField(Text.Mid(Record.Start, Record.Len), TEXT("PinId")),
				*Shown());
			return false;
		}
		Defined.Add(Record.PinId);

		// A record without a PinName field is the editor's own form of a pin named None, as Flip Flop's input writes.
		if (Record.bPinNameEmpty)
		{
			OutError = FString::Printf(TEXT("Pin record is missing a non-empty PinName=\"...\": %s"), *Shown());
			return false;
		}

		for (const TPair<FString, FString>& Link : Record.Links)
		{
			FGuid TargetId;
			if (T3DPrepParseNonZeroGuid(Link.Value, TargetId))
			{
				Referenced.Add(TargetId);
			}
		}
		return true;
	}
}

namespace
{
	/** The record with its LinkedTo list holding only Kept ("Node PinId" entries), or without the field when none is kept. */
	FString T3DPrepRewriteLinkedTo(const FString& Record, const TArray<FString>& Kept)
	{
		if (Kept.IsEmpty())
		{
			return OrlixAIT3DRecord::RemovePinField(Record, TEXT("LinkedTo"));
		}
		const OrlixAIT3DRecord::FPinRecordFields Parsed = OrlixAIT3DRecord::ReadPinRecordFields(Record);
		const OrlixAIT3DRecord::FPinField* Field =
			Parsed.Fields.FindByPredicate([&Record](const OrlixAIT3DRecord::FPinField& Each) { return OrlixAIT3DRecord::PinFieldKeyIs(Record, Each, TEXT("LinkedTo")); });
		return Record.Left(Field->ValueStart) + TEXT("(") + FString::Join(Kept, TEXT(",")) + TEXT(",)") + Record.Mid(Field->End);
	}
}

namespace
{
	/**
	 * Takes out of the pin records of Text, read as Read, the links to nodes that are neither blocks of the text nor
	 * nodes of Graph; the number dropped.
	 */
	int32 T3DPrepDropLinksToUnknownNodes(FString& Text, const OrlixAIT3DRecord::FImportText& Read, const UEdGraph* Graph)
	{
		// The text's block names are looked up where the reading keeps them; only the graph's own are gathered.
		TSet<FString> GraphNodeNames;
		for (const UEdGraphNode* Node : Graph ? Graph->Nodes : TArray<TObjectPtr<UEdGraphNode>>())
		{
			if (Node)
			{
				GraphNodeNames.Add(Node->GetName());
			}
		}
		auto IsKnown = [&Read, &GraphNodeNames](const FString& NodeName) { return Read.BlockNames.Contains(NodeName) || GraphNodeNames.Contains(NodeName); };
		int32 NumDropped = 0;
		// From the last record to the first, so that the places of the earlier ones hold.
		for (int32 Index = Read.PinRecords.Num() - 1; Index >= 0; --Index)
		{
			const OrlixAIT3DRecord::FImportPinRecord& Record = Read.PinRecords[Index];
			int32 NumUnknown = 0;
			for (const TPair<FString, FString>& Link : Record.Links)
			{
				NumUnknown += IsKnown(Link.Key) ? 0 : 1;
			}
			if (NumUnknown == 0)
			{
				// Most records link only to known nodes: their entries are not written out again.
				continue;
			}
			TArray<FString> Kept;
			for (const TPair<FString, FString>& Link : Record.Links)
			{
				if (IsKnown(Link.Key))
				{
					Kept.Add(Link.Key + TEXT(" ") + Link.Value);
				}
			}
			Text = Text.Left(Record.Start) + T3DPrepRewriteLinkedTo(Text.Mid(Record.Start, Record.Len), Kept) + Text.Mid(Record.Start + Record.Len);
			NumDropped += NumUnknown;
		}
		return NumDropped;
	}

	/** False, with the error, when Text holds a placeholder token. */
	bool T3DPrepCheckNoPlaceholder(const FString& Text, FString& Error)
	{
		int32 TokenEnd = 0;
		bool bNamesMacroInstance = false;
		const int32 TokenStart = T3DPrepFindPlaceholder(Text, 0, TokenEnd, bNamesMacroInstance);
		if (TokenStart == INDEX_NONE)
		{
			return true;
		}
		const FString Token = Text.Mid(TokenStart, TokenEnd - TokenStart);
		Error = FString::Printf(TEXT("T3D contains an unresolved placeholder '%s'. Every LINK_/GUID_/NODEREF_/ID_ token must be defined in this write call; ")
								TEXT("a forward reference to an existing node must use %s instead."),
			*Token, OrlixAIToolHints::EditBlueprint.Get());
		return false;
	}

	/** The checks of ValidateT3DForImport on the pin records of Text, read as Read. */
	bool T3DPrepValidateRecords(const FString& Text, const OrlixAIT3DRecord::FImportText& Read, const UEdGraph* Graph, FString& Error)
	{
		TSet<FGuid> Defined;
		Defined.Reserve(Read.PinRecords.Num());
		TArray<FGuid> Referenced;
		for (const OrlixAIT3DRecord::FImportPinRecord& Record : Read.PinRecords)
		{
			if (!ValidateT3DPinRecord(Text, Record, Defined, Referenced, Error))
			{
				return false;
			}
		}
		if (Referenced.IsEmpty())
		{
			return true;
		}
		TSet<FGuid> GraphPins;
		for (const UEdGraphNode* Node : Graph ? Graph->Nodes : TArray<TObjectPtr<UEdGraphNode>>())
		{
			for (const UEdGraphPin* Pin : Node ? Node->Pins : TArray<UEdGraphPin*>())
			{
				if (Pin && Pin->PinId.IsValid())
				{
					GraphPins.Add(Pin->PinId);
				}
			}
		}
		for (const FGuid& Id : Referenced)
		{
			if (!Defined.Contains(Id) && !GraphPins.Contains(Id))
			{
				Error = FString::Printf(TEXT("LinkedTo references PinId '%s' which is not defined in this write call and does not exist in the graph. ")
										TEXT("Only link between NEW nodes here; use %s to wire to existing nodes."),
					*Id.ToString(EGuidFormats::Digits), OrlixAIToolHints::EditBlueprint.Get());
				return false;
			}
		}
		return true;
	}
}

int32 FOrlixAIModule::DropLinksToUnknownNodes(FString& Text, const UEdGraph* Graph) const
{
	return T3DPrepDropLinksToUnknownNodes(Text, OrlixAIT3DRecord::ReadImportText(Text), Graph);
}

FString FOrlixAIModule::ResolvePlaceholders(const FString& Text) const
{
	bool bMayNameMacroInstance = false;
	return T3DPrepResolvePlaceholders(Text, bMayNameMacroInstance);
}

int32 FOrlixAIModule::CompleteMacroReferences(FString& Text) const
{
	if (!Text.Contains(TEXT("K2Node_MacroInstance"), ESearchCase::IgnoreCase) || !Text.Contains(T3DMacroReferenceKey, ESearchCase::IgnoreCase))
	{
		return 0;
	}
	const TMap<FString, FMacroEntry> Macros = LoadStandardMacros();
	if (Macros.IsEmpty())
	{
		return 0;
	}
	TArray<FReplacement> Replacements;
	const int32 KeyLength = FCString::Strlen(T3DMacroReferenceKey);
	int32 SearchFrom = 0;
	while (true)
	{
		const int32 Start = Text.Find(T3DMacroReferenceKey, ESearchCase::IgnoreCase, ESearchDir::FromStart, SearchFrom);
		if (Start == INDEX_NONE)
		{
			break;
		}
		const int32 OpenAt = Start + KeyLength - 1;
		const int32 CloseAt = T3DPrepFindClosingParen(Text, OpenAt);
		if (CloseAt == INDEX_NONE)
		{
			break;
		}
		SearchFrom = CloseAt + 1;
		const FString Inner = Text.Mid(OpenAt + 1, CloseAt - OpenAt - 1);
		if (IsMacroReferenceComplete(Inner))
		{
			continue;
		}
		const FString Name = ReadReferencedMacroName(Inner);
		const FMacroEntry* Entry = Name.IsEmpty() ? nullptr : Macros.Find(Name.ToLower());
		if (Entry && Entry->Library && Entry->Graph)
		{
			Replacements.Add(FReplacement{Start, CloseAt - Start + 1, MakeCompleteMacroReference(*Entry)});
		}
	}
	for (int32 Index = Replacements.Num() - 1; Index >= 0; --Index)
	{
		const FReplacement& Replacement = Replacements[Index];
		Text = Text.Left(Replacement.Start) + Replacement.Text + Text.Mid(Replacement.Start + Replacement.Length);
	}
	if (!Replacements.IsEmpty())
	{
		UE_LOG(LogOrlixAI, Log, TEXT("CompleteMacroReferences: completed %d macro reference(s)"), Replacements.Num());
	}
	return Replacements.Num();
}

bool FOrlixAIModule::ValidateT3DForImport(const FString& Text, UEdGraph* Graph, FString& Error) const
{
	return T3DPrepCheckNoPlaceholder(Text, Error) && T3DPrepValidateRecords(Text, OrlixAIT3DRecord::ReadImportText(Text), Graph, Error);
}

bool FOrlixAIModule::PrepareT3DForImport(const FString& T3D, UEdGraph* Graph, FString& OutResolved, OrlixAIT3DRecord::FImportText& OutRead, int32& OutNumDroppedLinks,
	FString& OutError) const
{
	bool bMayNameMacroInstance = false;
	OutResolved = T3DPrepResolvePlaceholders(T3D, bMayNameMacroInstance);
	// Every token the resolution found is a GUID now, and its digits make no new token: only the text of completed
	// macro references can hold one, and only then is the text searched again. Dropping links only takes text out.
	// Text that names no macro-instance node has no reference to complete, as the resolution's walk tells.
	if (bMayNameMacroInstance && CompleteMacroReferences(OutResolved) > 0 && !T3DPrepCheckNoPlaceholder(OutResolved, OutError))
	{
		return false;
	}
	// Link dropping, validation and the wiring after the import share one reading of the text; it is read again only
	// when links were taken out.
	OutRead = OrlixAIT3DRecord::ReadImportText(OutResolved);
	OutNumDroppedLinks = T3DPrepDropLinksToUnknownNodes(OutResolved, OutRead, Graph);
	if (OutNumDroppedLinks > 0)
	{
		OutRead = OrlixAIT3DRecord::ReadImportText(OutResolved);
	}
	return T3DPrepValidateRecords(OutResolved, OutRead, Graph, OutError);
}
