/*
 * Lays out properties in their structures, compares their values, and turns numbers, enumerators,
 * bools, names, strings and texts into text and back. The export methods append to the given
 * string. The import methods read one value at the buffer and return the position after it; on bad
 * input they log to ErrorText, return null and leave the value as it was. Delimited values, the
 * ones inside structures and lists, are quoted where needed so that the reader can tell where they
 * end.
 */
#include "CoreUObjectPrivate.h"
#include "UObject/EnumProperty.h"
#include "UObject/UnrealType.h"
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>

using namespace UE::CoreUObject::Private;

namespace
{
	/** Reads a number token: sign, digits, point, exponent and hexadecimal digits. */
	const TCHAR* ReadNumberToken(const TCHAR* Buffer, std::string& OutToken)
	{
		// Takes characters without judging their order; ParseNumber decides whether they form a
		// number. "12,5" stops at the comma with "12", and leading white space gives an empty
		// token, which is refused.
		OutToken.clear();
		while (*Buffer && (FChar::IsHexDigit(*Buffer) || *Buffer == '-' || *Buffer == '+' || *Buffer == '.' || *Buffer == 'x' || *Buffer == 'X'))
		{
			OutToken.push_back(static_cast<char>(*Buffer));
			++Buffer;
		}
		return Buffer;
	}

	// Sets OutValue only on success. The whole token must be used up, so "1-2" fails although it
	// starts with a number.
	template <typename T>
	bool ParseNumber(const std::string& Token, T& OutValue)
	{
		if (Token.empty())
		{
			return false;
		}
		char* End = nullptr;
		// The conversion functions set errno on a range error but do not clear it, so an old error
		// would be taken for a new one.
		errno = 0;
		if constexpr (std::is_floating_point_v<T>)
		{
			const double Parsed = std::strtod(Token.c_str(), &End);
			if (End != Token.c_str() + Token.size() || errno == ERANGE)
			{
				return false;
			}
			OutValue = static_cast<T>(Parsed);
		}
		else if constexpr (std::is_signed_v<T>)
		{
			// Base 0 goes by the prefix: "0x10" is 16 and "010" is 8.
			const long long Parsed = std::strtoll(Token.c_str(), &End, 0);
			// Values outside T are refused rather than cut down: "200" for an int8 fails and does
			// not become -56.
			if (End != Token.c_str() + Token.size() || errno == ERANGE || Parsed < static_cast<long long>(std::numeric_limits<T>::min())
				|| Parsed > static_cast<long long>(std::numeric_limits<T>::max()))
			{
				return false;
			}
			OutValue = static_cast<T>(Parsed);
		}
		else
		{
			// strtoull accepts a minus sign and wraps the result, so "-1" would pass as the
			// largest uint64.
			if (Token[0] == '-')
			{
				return false;
			}
			const unsigned long long Parsed = std::strtoull(Token.c_str(), &End, 0);
			if (End != Token.c_str() + Token.size() || errno == ERANGE || Parsed > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
			{
				return false;
			}
			OutValue = static_cast<T>(Parsed);
		}
		return true;
	}

	/** Reads a string value: quoted (delimited text) or the rest of the buffer (a top-level value). */
	const TCHAR* ReadStringValue(const TCHAR* Buffer, int32 PortFlags, FString& OutValue)
	{
		if (*Buffer == '"')
		{
			return ReadQuotedString(Buffer, OutValue);
		}
		// With nothing to mark its end, an unquoted top-level value takes everything left, commas
		// and spaces included.
		if (!(PortFlags & PPF_Delimited))
		{
			OutValue = Buffer;
			return Buffer + OutValue.Len();
		}
		return ReadToken(Buffer, OutValue);
	}
}

// --- FProperty --------------------------------------------------------------------------------------------

FProperty::FProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InElementSize)
	: FField(InOwner, InName, InObjectFlags), ElementSize(InElementSize), PropertyFlags(InFlags), Offset_Internal(InOffset)
{
}

// Returns the offset just past the property. Start comes from the owner's present size, so the
// owner has to grow by one property before the next is set up, or the two would overlap.
int32 FProperty::SetupOffset()
{
	// Only a property a structure owns directly is laid out in it; the inner property of a container sits at its start.
	const FFieldVariant Owner = GetOwnerVariant();
	const UStruct* OwnerStruct = Owner.IsUObject() ? Cast<UStruct>(Owner.ToUObject()) : nullptr;
	const int32 Alignment = GetMinAlignment();
	const int32 Start = OwnerStruct ? OwnerStruct->GetPropertiesSize() : 0;
	// Rounds up to the alignment: a size of 5 with alignment 4 gives (5 + 3) / 4 * 4 = 8, and a
	// four-byte property then ends at 12.
	Offset_Internal = (Start + Alignment - 1) / Alignment * Alignment;
	// The offset just worked out counts from the start of the container, not from a separate
	// block.
	bInScriptBlock = false;
	return Offset_Internal + GetSize();
}

void* FProperty::ContainerVoidPtrToValuePtrInternal(void* Container, int32 ArrayIndex) const
{
	check(ArrayIndex >= 0 && ArrayIndex < ArrayDim);
	// A property in the script block has its offset counted from the object's own block, so
	// Container must then be a UObject; otherwise it counts from Container itself.
	uint8* Base = bInScriptBlock ? static_cast<UObject*>(Container)->GetScriptPropertyBlock() : static_cast<uint8*>(Container);
	// Elements of a fixed array lie side by side: offset 8, element size 4 and index 2 give byte
	// 16.
	return Base + Offset_Internal + ArrayIndex * ElementSize;
}

// Destroying first releases what the old value held; initializing again leaves a valid value in
// the memory.
void FProperty::ClearValue(void* Data) const
{
	DestroyValueInternal(Data);
	InitializeValueInternal(Data);
}

// Returns whether anything was written. Passing the same pointer for Data and Delta forces the
// export, while a value equal to its delta is skipped.
bool FProperty::ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const
{
	if (Data == Delta || !Identical(Data, Delta, PortFlags))
	{
		ExportTextItem(ValueStr, Data, Delta, Parent, PortFlags, ExportRootScope);
		return true;
	}
	return false;
}

bool FProperty::ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// A null Delta is passed on as null. Adding the property's offset to it would make a pointer
	// that looks valid.
	return ExportText_Direct(ValueStr, ContainerPtrToValuePtr<void>(Data, Index), Delta ? ContainerPtrToValuePtr<void>(Delta, Index) : nullptr, Parent,
		PortFlags, ExportRootScope);
}

// Compares only the kind of property; the enum-based properties override this to compare their
// enum as well.
bool FProperty::SameType(const FProperty* Other) const
{
	return Other && GetClass() == Other->GetClass();
}

// --- Numbers ----------------------------------------------------------------------------------------------

namespace
{
	/**
	 * Appends the text of "%f", "%llu" or "%lld" of the number, made without a format pass: a large package's save
	 * writes its values by the hundred thousand. Fixed notation with six decimals writes a finite double in at most
	 * 317 characters.
	 */
	void AppendNumberText(FString& Out, const FNumericProperty* Numeric, const void* Data)
	{
		// Leaves room beyond the longest double; a 64-bit integer needs at most 20 characters.
		char Text[352];
		char* const TextEnd = Text + sizeof(Text);
		std::to_chars_result Written;
		if (Numeric->IsFloatingPoint())
		{
			// 0.5 becomes "0.500000", and anything past the sixth decimal is lost.
			Written = std::to_chars(Text, TextEnd, Numeric->GetFloatingPointPropertyValue(Data), std::chars_format::fixed, 6);
		}
		else if (Numeric->GetClass() == FUInt64Property::StaticClass())
		{
			// Read as signed, values above the int64 maximum would come out negative:
			// 18446744073709551615 would be written as -1. The smaller unsigned types fit in an
			// int64 and take the branch below.
			Written = std::to_chars(Text, TextEnd, *static_cast<const uint64*>(Data));
		}
		else
		{
			Written = std::to_chars(Text, TextEnd, Numeric->GetSignedIntPropertyValue(Data));
		}
		// Digits, sign and point are ASCII: widened where they stand, without a converted copy.
		TCHAR Wide[UE_ARRAY_COUNT(Text)];
		// to_chars writes no terminating zero, so the length comes from the end pointer it
		// returns.
		const int32 Length = static_cast<int32>(Written.ptr - Text);
		for (int32 Index = 0; Index < Length; ++Index)
		{
			Wide[Index] = static_cast<TCHAR>(Text[Index]);
		}
		Out.AppendChars(Wide, Length);
	}
}

namespace UE::CoreUObject::Private
{
	// Returns false and leaves Out alone for a property that is not a number or that stands for an
	// enum, so the caller can export it the usual way.
	bool AppendPlainNumberText(FString& Out, const FProperty* Property, const void* Data)
	{
		const FNumericProperty* Numeric = CastField<FNumericProperty>(Property);
		if (!Numeric || Numeric->IsEnum())
		{
			return false;
		}
		AppendNumberText(Out, Numeric, Data);
		return true;
	}
}

// Makes no exception for enums: a byte with an enum gives its number here, not the enumerator's
// name.
FString FNumericProperty::GetNumericPropertyValueToString(const void* Data) const
{
	FString Text;
	AppendNumberText(Text, this, Data);
	return Text;
}

template <typename T>
const TCHAR* TProperty_Numeric<T>::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	std::string Token;
	const TCHAR* End = ReadNumberToken(Buffer, Token);
	// Parsed into a local first, so a bad token leaves the property's old value in place.
	T Value{};
	if (!ParseNumber(Token, Value))
	{
		ErrorText->Logf(TEXT("%s: Invalid number: %s"), *this->GetName(), Buffer);
		return nullptr;
	}
	*static_cast<T*>(Data) = Value;
	return End;
}

// The template's body is in this source file, so other files can link only to the types listed
// here. A new numeric type needs its own line.
template class TProperty_Numeric<int8>;
template class TProperty_Numeric<int16>;
template class TProperty_Numeric<int32>;
template class TProperty_Numeric<int64>;
template class TProperty_Numeric<uint8>;
template class TProperty_Numeric<uint16>;
template class TProperty_Numeric<uint32>;
template class TProperty_Numeric<uint64>;
template class TProperty_Numeric<float>;
template class TProperty_Numeric<double>;

// --- Bytes and enumerations -------------------------------------------------------------------------------

namespace
{
	void ExportEnumValue(FString& ValueStr, const UEnum* Enum, int64 Value)
	{
		const FString Name = Enum->GetNameStringByValue(Value);
		// A value without an enumerator is written as its number. ImportEnumValue reads that back
		// only if the enum accepts the value.
		ValueStr += Name.IsEmpty() ? FString::Printf(TEXT("%lld"), Value) : Name;
	}

	/** Reads an enumerator name (short or full) or a number that is a valid value. */
	const TCHAR* ImportEnumValue(const TCHAR* Buffer, const UEnum* Enum, const FString& PropertyName, FOutputDevice* ErrorText, int64& OutValue)
	{
		FString Token;
		const TCHAR* End = Buffer;
		if (*Buffer == '"')
		{
			End = ReadQuotedString(Buffer, Token);
		}
		else
		{
			// The colon lets a full name such as "EType::Value" through in one piece, and the
			// minus sign a negative number.
			while (*End && (FChar::IsAlnum(*End) || *End == '_' || *End == ':' || *End == '-'))
			{
				++End;
			}
			Token = FString(static_cast<int32>(End - Buffer), Buffer);
		}
		// End is null when a quoted name has no closing quote; an empty token means there was no
		// name or number here.
		if (!End || Token.IsEmpty())
		{
			ErrorText->Logf(TEXT("%s: Missing enum value: %s"), *PropertyName, Buffer);
			return nullptr;
		}
		int64 Value = Enum->GetValueByNameString(Token);
		// Names are tried first. A number counts only if the enum has that value, so "3" fails for
		// an enum that stops at 2.
		if (Value == INDEX_NONE && Token.IsNumeric() && Enum->IsValidEnumValue(FCString::Atoi64(*Token)))
		{
			Value = FCString::Atoi64(*Token);
		}
		if (Value == INDEX_NONE)
		{
			ErrorText->Logf(TEXT("%s: Invalid value '%s' for enum %s"), *PropertyName, *Token, *Enum->GetName());
			return nullptr;
		}
		OutValue = Value;
		return End;
	}
}

// Old-style enums are wrapped: the return value is the bare template name, and its argument, such
// as "<EName::Type>" for a namespaced enum, goes to ExtendedTypeText if the caller passed one. An
// enum class goes by its own name, and a byte without an enum is a uint8.
FString FByteProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	if (Enum && Enum->GetCppForm() != UEnum::ECppForm::EnumClass)
	{
		if (ExtendedTypeText)
		{
			*ExtendedTypeText = TEXT("<") + Enum->GetName() + (Enum->GetCppForm() == UEnum::ECppForm::Namespaced ? TEXT("::Type>") : TEXT(">"));
		}
		return TEXT("TEnumAsByte");
	}
	return Enum ? Enum->GetName() : FString(TEXT("uint8"));
}

bool FByteProperty::SameType(const FProperty* Other) const
{
	// The class test comes first because the cast is valid only for another FByteProperty.
	return FProperty::SameType(Other) && static_cast<const FByteProperty*>(Other)->Enum == Enum;
}

void FByteProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	if (Enum)
	{
		ExportEnumValue(ValueStr, Enum, *static_cast<const uint8*>(PropertyValue));
		return;
	}
	TProperty_Numeric<uint8>::ExportTextItem(ValueStr, PropertyValue, DefaultValue, Parent, PortFlags, ExportRootScope);
}

const TCHAR* FByteProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	if (!Enum)
	{
		return TProperty_Numeric<uint8>::ImportTextItem(Buffer, Data, OwnerObject, PortFlags, ErrorText);
	}
	// ImportEnumValue works in int64 for enums of any width, so the value is narrowed to the byte
	// afterwards, and only on success.
	int64 Value = 0;
	const TCHAR* End = ImportEnumValue(Buffer, Enum, GetName(), ErrorText, Value);
	if (End)
	{
		*static_cast<uint8*>(Data) = static_cast<uint8>(Value);
	}
	return End;
}

// The element size is passed as 0, as it depends on the underlying number, which AddCppProperty
// supplies later.
FEnumProperty::FEnumProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags | CPF_IsPlainOldData | CPF_ZeroConstructor | CPF_NoDestructor, 0), Enum(InEnum)
{
}

FEnumProperty::~FEnumProperty()
{
	// The property owns the number handed to AddCppProperty.
	delete UnderlyingProp;
}

// Must be called once, with a numeric property, before values are exported or imported: both go
// through UnderlyingProp. This property takes its element size from it.
void FEnumProperty::AddCppProperty(FProperty* Inner)
{
	check(Inner && Inner->IsA<FNumericProperty>() && !UnderlyingProp);
	UnderlyingProp = static_cast<FNumericProperty*>(Inner);
	ElementSize = UnderlyingProp->ElementSize;
}

FString FEnumProperty::GetCPPType(FString* ExtendedTypeText, uint32 CPPExportFlags) const
{
	// Uses the enum's recorded C++ type if it has one, then the enum's name, and without an enum
	// the type of the underlying number.
	return Enum ? Enum->CppType.IsEmpty() ? Enum->GetName() : Enum->CppType : UnderlyingProp->GetCPPType(ExtendedTypeText, CPPExportFlags);
}

bool FEnumProperty::SameType(const FProperty* Other) const
{
	return FProperty::SameType(Other) && static_cast<const FEnumProperty*>(Other)->Enum == Enum;
}

void FEnumProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// The underlying property knows how many bytes to read, so enums of different widths share one
	// export path.
	ExportEnumValue(ValueStr, Enum, UnderlyingProp->GetSignedIntPropertyValue(PropertyValue));
}

const TCHAR* FEnumProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	int64 Value = 0;
	const TCHAR* End = ImportEnumValue(Buffer, Enum, GetName(), ErrorText, Value);
	if (End)
	{
		// Stores the value in the width of the underlying type, not as the int64 it was parsed
		// into.
		UnderlyingProp->SetIntPropertyValue(Data, Value);
	}
	return End;
}

// --- Bool -------------------------------------------------------------------------------------------------

FBoolProperty::FBoolProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags | CPF_IsPlainOldData | CPF_ZeroConstructor | CPF_NoDestructor, sizeof(bool))
{
}

// Sets where the value sits in its storage. A native bool, or a mask of zero, uses the first byte
// with the native mask; a bit field gets a byte offset and a mask within that byte.
void FBoolProperty::SetBoolSize(uint32 InSize, bool bIsNativeBool, uint32 InBitMask)
{
	ElementSize = static_cast<int32>(InSize);
	ByteOffset = 0;
	FieldMask = NativeFieldMask;
	if (bIsNativeBool || InBitMask == 0)
	{
		return;
	}
	// The byte of the storage that holds the bit (little-endian), and the bit inside it.
	while (ByteOffset + 1u < InSize && (InBitMask & 0xFFu) == 0)
	{
		// With size 4 and mask 0x400 the low byte is empty, so one step gives ByteOffset 1 and the
		// mask 0x04. The size limit keeps the offset inside the storage.
		InBitMask >>= 8;
		++ByteOffset;
	}
	FieldMask = static_cast<uint8>(InBitMask & 0xFFu);
}

bool FBoolProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A null B stands for the default, false. Values are read through the mask, so neighbouring
	// bits in the same byte do not matter.
	return GetPropertyValue(A) == (B ? GetPropertyValue(B) : false);
}

void FBoolProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	ValueStr += GetPropertyValue(PropertyValue) ? TEXT("True") : TEXT("False");
}

const TCHAR* FBoolProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	const TCHAR* End = Buffer;
	// Stops at the first character that is not a letter or digit, so "True," leaves the comma for
	// the caller.
	while (FChar::IsAlnum(*End))
	{
		++End;
	}
	// The word is compared where it stands, without regard to case.
	const int32 TokenLen = static_cast<int32>(End - Buffer);
	// The lengths must agree as well: the comparison covers only the length of the token, so "Tr"
	// would otherwise pass for "True". An empty token matches none of the words.
	const auto TokenIs = [Buffer, TokenLen](const TCHAR* Word) { return FCString::Strlen(Word) == TokenLen && FCString::Strnicmp(Buffer, Word, TokenLen) == 0; };
	static const TCHAR* const TrueWords[] = {TEXT("True"), TEXT("Yes"), TEXT("On"), TEXT("1")};
	static const TCHAR* const FalseWords[] = {TEXT("False"), TEXT("No"), TEXT("Off"), TEXT("0")};
	for (const TCHAR* Word : TrueWords)
	{
		if (TokenIs(Word))
		{
			SetPropertyValue(Data, true);
			return End;
		}
	}
	for (const TCHAR* Word : FalseWords)
	{
		if (TokenIs(Word))
		{
			SetPropertyValue(Data, false);
			return End;
		}
	}
	ErrorText->Logf(TEXT("%s: Invalid boolean value: %s"), *GetName(), Buffer);
	return nullptr;
}

// --- Names, strings, texts --------------------------------------------------------------------------------

bool FNameProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	const FName Value = GetPropertyValue(A);
	// A null B is compared as the empty name.
	const FName Other = B ? GetPropertyValue(B) : FName();
	// Names compare ignoring case for lookups, but a change of spelling is still a change of value. One spelling
	// with one number is one text; the texts are compared only when those differ.
	if (Value.GetDisplayIndex() == Other.GetDisplayIndex() && Value.GetNumber() == Other.GetNumber())
	{
		return true;
	}
	return Value.ToString().Equals(Other.ToString(), ESearchCase::CaseSensitive);
}

void FNameProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	const FName Value = GetPropertyValue(PropertyValue);
	const FString Name = Value.ToString();
	// Quotes keep a comma or bracket in the name from ending the value when it is read back.
	if (PortFlags & PPF_Delimited)
	{
		// The engine writes the empty name as "" inside structures and lists.
		AppendQuoted(ValueStr, Value.IsNone() ? FString() : Name);
	}
	else
	{
		ValueStr += Name;
	}
}

const TCHAR* FNameProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FString Value;
	const TCHAR* End = ReadStringValue(Buffer, PortFlags, Value);
	if (!End)
	{
		ErrorText->Logf(TEXT("%s: Unterminated quoted name: %s"), *GetName(), Buffer);
		return nullptr;
	}
	// Outside structures the empty name is written as the word None, so that word in any case is
	// turned back into the empty name.
	SetPropertyValue(Data, Value.Equals(TEXT("None"), ESearchCase::IgnoreCase) ? FName() : FName(*Value));
	return End;
}

bool FStrProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A null B counts as the empty string. Case matters, so "Sword" changed to "sword" is exported
	// as a change.
	return GetPropertyValue(A).Equals(B ? GetPropertyValue(B) : FString(), ESearchCase::CaseSensitive);
}

void FStrProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	// Inside structures and lists the string is quoted, so its own commas and brackets are not
	// taken for the end. At top level it is written as it stands.
	if (PortFlags & PPF_Delimited)
	{
		AppendQuoted(ValueStr, GetPropertyValue(PropertyValue));
	}
	else
	{
		ValueStr += GetPropertyValue(PropertyValue);
	}
}

const TCHAR* FStrProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	FString Value;
	// A value that starts with a quote is read only up to its closing quote, even at top level;
	// other top-level text is taken whole.
	const TCHAR* End = ReadStringValue(Buffer, PortFlags, Value);
	if (!End)
	{
		ErrorText->Logf(TEXT("%s: Unterminated quoted string: %s"), *GetName(), Buffer);
		return nullptr;
	}
	SetPropertyValue(Data, Value);
	return End;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
	// A null B is compared as the empty text.
	return GetPropertyValue(A).EqualTo(B ? GetPropertyValue(B) : FText());
}

// Only the displayed string is written. A namespace or key is not part of the output, so reading
// it back gives a plain text.
void FTextProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags,
	UObject* ExportRootScope) const
{
	if (PortFlags & PPF_Delimited)
	{
		AppendQuoted(ValueStr, GetPropertyValue(PropertyValue).ToString());
	}
	else
	{
		ValueStr += GetPropertyValue(PropertyValue).ToString();
	}
}

const TCHAR* FTextProperty::ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const
{
	// A text in one of the forms the engine writes (INVTEXT, NSLOCTEXT, LOCGEN_FORMAT_NAMED, ...) reads as what it displays.
	if (IsTextExportForm(Buffer))
	{
		FString Display;
		// The test above looks only at the marker and its opening bracket, so the arguments can
		// still be malformed. That is an error; the input is not read again as a plain string.
		const TCHAR* End = ReadTextExport(Buffer, Display);
		if (!End)
		{
			ErrorText->Logf(TEXT("%s: Bad text: %s"), *GetName(), Buffer);
			return nullptr;
		}
		SetPropertyValue(Data, FText::FromString(MoveTemp(Display)));
		// The position is just past the closing bracket, so text after the form is left to the
		// caller, unlike an unquoted top-level string, which runs to the end.
		return End;
	}
	// Anything else is read as FStrProperty reads it, quoted or plain, and becomes a text made
	// from that string.
	FString Value;
	const TCHAR* End = ReadStringValue(Buffer, PortFlags, Value);
	if (!End)
	{
		ErrorText->Logf(TEXT("%s: Unterminated quoted text: %s"), *GetName(), Buffer);
		return nullptr;
	}
	SetPropertyValue(Data, FText::FromString(Value));
	return End;
}
