/*
 * Implements a JSON object as a map from member name to shared value, with typed ways to read and
 * write members. The Get methods go through GetField and dereference its result at once, while the
 * TryGet methods go through FindValue and report a missing member as false. The setters wrap a
 * plain value in the matching FJsonValue type and add it to Values, replacing a member that has
 * the same name. Names match without regard to case, whichever way a lookup takes.
 */
#include "Dom/JsonObject.h"

namespace
{
	// Up to this many members, a name is compared with each member's directly: cheaper than hashing it first.
	constexpr int32 MaxMembersFoundByScan = 8;

	// Names compare without regard to case; the usual exact spelling is found without folding each character.
	bool IsSameName(const FString& MemberName, FStringView FieldName)
	{
		// The length test comes first because Memcmp reads FieldName.Len() characters from both
		// buffers. "Name" against "name" fails the byte compare and matches in the second; "Name"
		// against "Names" stops at the length.
		return MemberName.Len() == FieldName.Len()
			&& (FMemory::Memcmp(*MemberName, FieldName.GetData(), FieldName.Len() * sizeof(TCHAR)) == 0
				|| FStringView(MemberName).Equals(FieldName, ESearchCase::IgnoreCase));
	}
}

// Returns the address of the value inside the map, or null if no member has the name. Adding or
// removing members can move or destroy that slot, so the pointer must not be kept across a change.
// With 8 members the names are scanned; with 9 the map is searched by hash.
const TSharedPtr<FJsonValue>* FJsonObject::FindField(FStringView FieldName) const
{
	if (Values.Num() <= MaxMembersFoundByScan)
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : Values)
		{
			if (IsSameName(Member.Key, FieldName))
			{
				return &Member.Value;
			}
		}
		return nullptr;
	}
	// The view is hashed as it stands, which spares building an FString key. This works only while
	// a view and an FString of the same text hash alike, whatever their case.
	return Values.FindByHash(GetTypeHash(FieldName), FieldName);
}

// Moves the name into the map, so the caller's string should not be relied on afterwards.
void FJsonObject::SetField(FString&& FieldName, const TSharedPtr<FJsonValue>& Value)
{
	Values.Add(MoveTemp(FieldName), Value);
}

void FJsonObject::SetField(const FString& FieldName, const TSharedPtr<FJsonValue>& Value)
{
	Values.Add(FieldName, Value);
}

void FJsonObject::RemoveField(FStringView FieldName)
{
	Values.RemoveByHash(GetTypeHash(FieldName), FieldName);
}

// The result of GetField is dereferenced unchecked, so GetField must yield a value object even
// when the member is missing.
double FJsonObject::GetNumberField(FStringView FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsNumber();
}

// Shared body of the overloads below; the type of OutNumber selects the TryGetNumber that
// converts. When the member is missing, the && stops early and OutNumber keeps what the caller put
// there.
template <typename NumberType>
bool FJsonObject::TryGetNumberFieldImpl(FStringView FieldName, NumberType& OutNumber) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetNumber(OutNumber);
}

bool FJsonObject::TryGetNumberField(FStringView FieldName, float& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, double& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, int8& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, int16& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, int32& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, int64& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, uint8& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, uint16& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, uint32& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }
bool FJsonObject::TryGetNumberField(FStringView FieldName, uint64& OutNumber) const { return TryGetNumberFieldImpl(FieldName, OutNumber); }

// The number travels as a double, so integers beyond 2^53 may be rounded: 9007199254740993 is
// stored as 9007199254740992.
void FJsonObject::SetNumberField(const FString& FieldName, double Number)
{
	Values.Add(FieldName, MakeShared<FJsonValueNumber>(Number));
}

FString FJsonObject::GetStringField(FStringView FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsString();
}

bool FJsonObject::TryGetStringField(FStringView FieldName, FString& OutString) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetString(OutString);
}

void FJsonObject::SetStringField(const FString& FieldName, const FString& StringValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueString>(StringValue));
}

bool FJsonObject::GetBoolField(FStringView FieldName) const
{
	return GetField<EJson::None>(FieldName)->AsBool();
}

bool FJsonObject::TryGetBoolField(FStringView FieldName, bool& OutBool) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetBool(OutBool);
}

void FJsonObject::SetBoolField(const FString& FieldName, bool InValue)
{
	Values.Add(FieldName, MakeShared<FJsonValueBoolean>(InValue));
}

const TArray<TSharedPtr<FJsonValue>>& FJsonObject::GetArrayField(FStringView FieldName) const
{
	// The array lives in a value this object owns; a missing field gives the shared empty array.
	return GetField<EJson::Array>(FieldName)->AsArray();
}

// OutArray is a pointer to an array, so no elements are copied here; the caller must not use it
// after the value holding the array is gone.
bool FJsonObject::TryGetArrayField(FStringView FieldName, const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetArray(OutArray);
}

void FJsonObject::SetArrayField(const FString& FieldName, const TArray<TSharedPtr<FJsonValue>>& Array)
{
	Values.Add(FieldName, MakeShared<FJsonValueArray>(Array));
}

const TSharedPtr<FJsonObject>& FJsonObject::GetObjectField(FStringView FieldName) const
{
	// The pointer lives in a value this object owns; a missing field gives the shared null pointer.
	return GetField<EJson::Object>(FieldName)->AsObject();
}

bool FJsonObject::TryGetObjectField(FStringView FieldName, const TSharedPtr<FJsonObject>*& OutObject) const
{
	const FJsonValue* Field = FindValue(FieldName);
	return Field && Field->TryGetObject(OutObject);
}

void FJsonObject::SetObjectField(const FString& FieldName, const TSharedPtr<FJsonObject>& JsonObject)
{
	if (JsonObject.IsValid())
	{
		Values.Add(FieldName, MakeShared<FJsonValueObject>(JsonObject));
	}
	else
	{
		// A null pointer is written as an explicit JSON null, so the member still exists and
		// replaces any earlier value of that name.
		Values.Add(FieldName, MakeShared<FJsonValueNull>());
	}
}

// Merges into Dest rather than replacing its content: Source {"a":1} onto Dest {"a":2,"b":3} gives
// {"a":1,"b":3}. If either pointer is null, nothing happens.
void FJsonObject::Duplicate(const TSharedPtr<const FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest)
{
	if (!Source.IsValid() || !Dest.IsValid())
	{
		return;
	}
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : Source->Values)
	{
		Dest->SetField(Member.Key, FJsonValue::Duplicate(Member.Value));
	}
}

void FJsonObject::Duplicate(const TSharedPtr<FJsonObject>& Source, const TSharedPtr<FJsonObject>& Dest)
{
	// The explicit conversion to a pointer to const selects the overload above; passing Source as
	// it is would call this same function without end.
	Duplicate(TSharedPtr<const FJsonObject>(Source), Dest);
}
