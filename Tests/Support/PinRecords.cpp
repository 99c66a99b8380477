/*
 * Reads the pin lines of node text into records of field and value, compares two sets of them, and
 * writes complete pin lines for tests to paste. Records are keyed by PinId, so a pin is matched
 * between the pasted and the copied text even if its name changed. Text fields are reduced to what
 * they say before they are stored, so a different way of keying them is no difference. EnginePin
 * goes the other way, from a list of fields that the small helpers build and operator+ joins.
 */
#include "PinRecords.h"

namespace
{
	/** The end of the value that starts at Start: quoted text and parentheses kept together, up to a ',' or ')' outside them. */
	int32 ValueEnd(const FString& Text, int32 Start)
	{
		// Open parentheses so far. In "(A=1,B=2),X" the inner comma is passed at depth 1, and the
		// value ends at the comma at index 9.
		int32 Depth = 0;
		for (int32 Index = Start; Index < Text.Len(); ++Index)
		{
			const TCHAR Ch = Text[Index];
			if (Ch == '"')
			{
				// Stops on the closing quote, which the outer loop then steps past. A backslash
				// skips the character after it, so an escaped quote does not end the text.
				for (++Index; Index < Text.Len() && Text[Index] != '"'; ++Index)
				{
					Index += Text[Index] == '\\' ? 1 : 0;
				}
			}
			else if (Ch == '(')
			{
				++Depth;
			}
			else if ((Ch == ')' && Depth-- == 0) || (Ch == ',' && Depth == 0))
			{
				return Index;
			}
		}
		return Text.Len();
	}

	// Declared ahead because the two functions call each other: a format's pattern or values can
	// be formats themselves.
	FString TextSource(const FString& Value);

	/** What a named format says: LOCGEN_FORMAT_NAMED(pattern, "Name", value, ...) with each {Name} replaced by its value. */
	FString FormattedTextSource(const FString& Arguments)
	{
		TArray<FString> Parts;
		for (int32 Start = 0; Start < Arguments.Len();)
		{
			const int32 End = ValueEnd(Arguments, Start);
			Parts.Add(Arguments.Mid(Start, End - Start).TrimStartAndEnd());
			Start = End + 1;
			// The opening parenthesis was cut off with the marker, so the call's own ')' is met at
			// depth 0 and ends the list.
			if (End < Arguments.Len() && Arguments[End] == ')')
			{
				break;
			}
		}
		FString Result = Parts.IsEmpty() ? FString() : TextSource(Parts[0]);
		// Names and values follow the pattern in pairs; a last name without a value is ignored.
		// INVTEXT("Get {X}"), "X", INVTEXT("Speed") gives "Get Speed".
		for (int32 Index = 1; Index + 1 < Parts.Num(); Index += 2)
		{
			Result.ReplaceInline(*(TEXT("{") + TextSource(Parts[Index]) + TEXT("}")), *TextSource(Parts[Index + 1]), ESearchCase::CaseSensitive);
		}
		return Result;
	}

	/** The last quoted string of a text value (INVTEXT("s"), NSLOCTEXT("ns", "k", "s")): what the text says, however it is keyed. */
	FString TextSource(const FString& Value)
	{
		const FString FormatMarker(TEXT("LOCGEN_FORMAT_NAMED("));
		if (Value.StartsWith(FormatMarker, ESearchCase::CaseSensitive))
		{
			return FormattedTextSource(Value.Mid(FormatMarker.Len()));
		}
		// Searches from the end, where the source string stands after any namespace and key:
		// NSLOCTEXT("ns", "k", "Speed") gives Speed.
		int32 Close = Value.Len() - 1;
		while (Close >= 0 && Value[Close] != '"')
		{
			--Close;
		}
		int32 Open = Close - 1;
		while (Open >= 0 && Value[Open] != '"')
		{
			--Open;
		}
		// A value without a pair of quotes is returned unchanged.
		return Open < 0 ? Value : Value.Mid(Open + 1, Close - Open - 1);
	}
}

namespace
{
	/** The names of Records' pins that Others holds too, in Records' order. */
	FString PinOrder(const TMap<FString, PinRecords::FRecord>& Records, const TMap<FString, PinRecords::FRecord>& Others)
	{
		TArray<FString> Names;
		for (const TPair<FString, PinRecords::FRecord>& Pair : Records)
		{
			// A pin that only one side holds is left out, so it is not reported a second time as a
			// change of order.
			if (Others.Contains(Pair.Key))
			{
				Names.Add(Pair.Value.FindRef(TEXT("PinName")));
			}
		}
		return FString::Join(Names, TEXT(", "));
	}
}

PinRecords::FRecord PinRecords::ParseRecord(const FString& Record)
{
	FRecord Fields;
	// Find gives -1 when there is no parenthesis, which makes the cursor 0; the loop then never
	// starts and the record stays empty.
	int32 Cursor = Record.Find(TEXT("(")) + 1;
	while (Cursor > 0 && Cursor < Record.Len() && Record[Cursor] != ')')
	{
		const int32 Equals = Record.Find(TEXT("="), ESearchCase::CaseSensitive, ESearchDir::FromStart, Cursor);
		if (Equals == INDEX_NONE)
		{
			break;
		}
		const int32 End = ValueEnd(Record, Equals + 1);
		const FString Key = Record.Mid(Cursor, Equals - Cursor);
		const FString Value = Record.Mid(Equals + 1, End - Equals - 1);
		// Tool tips are dropped here, so no comparison sees them.
		if (Key != TEXT("PinToolTip"))
		{
			Fields.Add(Key, Key == TEXT("PinFriendlyName") || Key == TEXT("DefaultTextValue") ? TextSource(Value) : Value);
		}
		// Steps over a comma to the next key, but stays on a ')' so that the loop condition ends
		// the record.
		Cursor = End < Record.Len() && Record[End] == ',' ? End + 1 : End;
	}
	return Fields;
}

TMap<FString, PinRecords::FRecord> PinRecords::RecordsOf(const FString& Text)
{
	TMap<FString, FRecord> Records;
	TArray<FString> Lines;
	Text.ParseIntoArrayLines(Lines);
	for (const FString& Line : Lines)
	{
		if (Line.TrimStart().StartsWith(TEXT("CustomProperties Pin (")))
		{
			FRecord Record = ParseRecord(Line);
			// A repeated PinId replaces the earlier record. Nothing is removed from the map, so it
			// iterates in the order of the lines, which PinOrder depends on.
			Records.Add(Record.FindRef(TEXT("PinId")), MoveTemp(Record));
		}
	}
	return Records;
}

FString PinRecords::DescribeDifferences(const TMap<FString, FRecord>& Pasted, const TMap<FString, FRecord>& Copied)
{
	TArray<FString> Lines;
	for (const TPair<FString, FRecord>& Pair : Pasted)
	{
		const FString Name = Pair.Value.FindRef(TEXT("PinName"));
		const FRecord* Copy = Copied.Find(Pair.Key);
		if (!Copy)
		{
			Lines.Add(Name + TEXT(": not copied"));
			continue;
		}
		// The keys of both sides, so a field that only one of them writes is reported with
		// "(none)" for the other.
		TSet<FString> Keys;
		Pair.Value.GetKeys(Keys);
		for (const TPair<FString, FString>& Field : *Copy)
		{
			Keys.Add(Field.Key);
		}
		for (const FString& Key : Keys)
		{
			const FString* Expected = Pair.Value.Find(Key);
			const FString* Actual = Copy->Find(Key);
			// Equals with CaseSensitive, because FString's == ignores case.
			if (!Expected || !Actual || !Expected->Equals(*Actual, ESearchCase::CaseSensitive))
			{
				Lines.Add(FString::Printf(TEXT("%s.%s: pasted %s, copied %s"), *Name, *Key, Expected ? **Expected : TEXT("(none)"), Actual ? **Actual : TEXT("(none)")));
			}
		}
	}
	for (const TPair<FString, FRecord>& Pair : Copied)
	{
		if (!Pasted.Contains(Pair.Key))
		{
			Lines.Add(Pair.Value.FindRef(TEXT("PinName")) + TEXT(": made, not pasted"));
		}
	}
	// Sorted before the order line is added, which keeps that line last.
	Lines.Sort();
	// The editor writes a node's pins in the order it makes them: the pins both hold must come back in that order.
	const FString PastedOrder = PinOrder(Pasted, Copied);
	const FString CopiedOrder = PinOrder(Copied, Pasted);
	if (!PastedOrder.Equals(CopiedOrder, ESearchCase::CaseSensitive))
	{
		Lines.Add(FString::Printf(TEXT("order: pasted %s, copied %s"), *PastedOrder, *CopiedOrder));
	}
	return FString::Join(Lines, TEXT("\n"));
}

FString PinRecords::EnginePin(const TCHAR* Id, const TCHAR* Name, const FFields& Fields)
{
	// The order in which fields are written, whatever the order of Fields. A field with a value
	// here is always written, with that value unless another is given; one with null is written
	// only when given.
	static const TPair<const TCHAR*, const TCHAR*> Order[] = {
		{TEXT("PinFriendlyName"), nullptr},
		{TEXT("Direction"), nullptr},
		{TEXT("PinType.PinCategory"), TEXT("\"\"")},
		{TEXT("PinType.PinSubCategory"), TEXT("\"\"")},
		{TEXT("PinType.PinSubCategoryObject"), TEXT("None")},
		{TEXT("PinType.PinSubCategoryMemberReference"), TEXT("()")},
		{TEXT("PinType.PinValueType"), TEXT("()")},
		{TEXT("PinType.ContainerType"), TEXT("None")},
		{TEXT("PinType.bIsReference"), TEXT("False")},
		{TEXT("PinType.bIsConst"), TEXT("False")},
		{TEXT("PinType.bIsWeakPointer"), TEXT("False")},
		{TEXT("PinType.bIsUObjectWrapper"), TEXT("False")},
		{TEXT("PinType.bSerializeAsSinglePrecisionFloat"), TEXT("False")},
		{TEXT("DefaultValue"), nullptr},
		{TEXT("AutogeneratedDefaultValue"), nullptr},
		{TEXT("DefaultObject"), nullptr},
		{TEXT("DefaultTextValue"), nullptr},
		{TEXT("LinkedTo"), nullptr},
		{TEXT("PersistentGuid"), TEXT("00000000000000000000000000000000")},
		{TEXT("bHidden"), TEXT("False")},
		{TEXT("bNotConnectable"), TEXT("False")},
		{TEXT("bDefaultValueIsReadOnly"), TEXT("False")},
		{TEXT("bDefaultValueIsIgnored"), TEXT("False")},
		{TEXT("bAdvancedView"), TEXT("False")},
		{TEXT("bOrphanedPin"), TEXT("False")},
	};
	FString Line = FString::Printf(TEXT("   CustomProperties Pin (PinId=%s,PinName=\"%s\","), Id, Name);
	for (const TPair<const TCHAR*, const TCHAR*>& Field : Order)
	{
		// The first match wins: in a list joined with operator+, the left side's value for a known
		// field is used.
		const TPair<FString, FString>* Given = Fields.FindByPredicate([&Field](const TPair<FString, FString>& Entry) { return Entry.Key == Field.Key; });
		if (Given || Field.Value)
		{
			Line += FString::Printf(TEXT("%s=%s,"), Field.Key, Given ? *Given->Value : Field.Value);
		}
	}
	// A field the editor does not write goes last, where the comparison shows it.
	for (const TPair<FString, FString>& Given : Fields)
	{
		bool bKnown = false;
		for (const TPair<const TCHAR*, const TCHAR*>& Field : Order)
		{
			bKnown |= Given.Key == Field.Key;
		}
		Line += bKnown ? FString() : FString::Printf(TEXT("%s=%s,"), *Given.Key, *Given.Value);
	}
	return Line + TEXT(")\n");
}

TPair<FString, FString> PinRecords::Field(const TCHAR* Key, const FString& Value)
{
	return {Key, Value};
}

FString PinRecords::Quoted(const TCHAR* Value)
{
	// Nothing is escaped, so a quote inside Value must come already escaped for ParseRecord to
	// read the field back.
	return FString::Printf(TEXT("\"%s\""), Value);
}

TPair<FString, FString> PinRecords::SubObject(const TCHAR* Path)
{
	// Path is used as it stands, so it must carry its own quotes, as the results of ClassPath and
	// StructPath do.
	return {TEXT("PinType.PinSubCategoryObject"), Path};
}

PinRecords::FFields PinRecords::Default(const TCHAR* Value, const TCHAR* Autogenerated)
{
	return {{TEXT("DefaultValue"), Quoted(Value)}, {TEXT("AutogeneratedDefaultValue"), Quoted(Autogenerated ? Autogenerated : Value)}};
}

PinRecords::FFields PinRecords::operator+(FFields Fields, const FFields& More)
{
	// Fields is a copy, so neither operand changes and the result can be joined further.
	Fields.Append(More);
	return Fields;
}

FString PinRecords::ClassPath(const TCHAR* Path)
{
	return FString::Printf(TEXT("\"/Script/CoreUObject.Class'%s'\""), Path);
}

FString PinRecords::StructPath(const TCHAR* Path)
{
	return FString::Printf(TEXT("\"/Script/CoreUObject.ScriptStruct'%s'\""), Path);
}
