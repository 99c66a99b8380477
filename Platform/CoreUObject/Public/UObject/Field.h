#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UObject/Object.h"

class UObject;
class UStruct;
class UClass;
class UPackage;
class FField;

/**
 * Runtime type of a property kind ("IntProperty", "ArrayProperty", ...) for IsA and CastField. Its cast flags
 * hold the kind's own CASTCLASS_ bit and those of its super kinds.
 */
class FFieldClass
{
public:
	COREUOBJECT_API FFieldClass(const TCHAR* InName, uint64 InCastFlags, FFieldClass* InSuperClass);
	FFieldClass(const FFieldClass&) = delete;
	FFieldClass& operator=(const FFieldClass&) = delete;

	FName GetFName() const { return Name; }
	FString GetName() const { return Name.ToString(); }
	FFieldClass* GetSuperClass() const { return SuperClass; }
	bool IsChildOf(const FFieldClass* InClass) const
	{
		for (const FFieldClass* Class = this; Class; Class = Class->SuperClass)
		{
			if (Class == InClass)
			{
				return true;
			}
		}
		return false;
	}
	uint64 GetCastFlags() const { return CastFlags; }
	bool HasAnyCastFlags(const uint64 InCastFlags) const { return (CastFlags & InCastFlags) != 0; }
	bool HasAllCastFlags(const uint64 InCastFlags) const { return (CastFlags & InCastFlags) == InCastFlags; }

private:
	FName Name;
	uint64 CastFlags;
	FFieldClass* SuperClass;
};

/** The owner of a field: an object (a struct, class or function) or another field (a container's inner). */
class FFieldVariant
{
public:
	FFieldVariant() = default;
	FFieldVariant(const FField* InField) : Field(const_cast<FField*>(InField)) {}
	FFieldVariant(const UObject* InObject) : Object(const_cast<UObject*>(InObject)) {}
	FFieldVariant(std::nullptr_t) {}

	bool IsValid() const { return Field || Object; }
	bool IsUObject() const { return Object != nullptr; }
	FField* ToField() const { return Field; }
	UObject* ToUObject() const { return Object; }

private:
	FField* Field = nullptr;
	UObject* Object = nullptr;
};

// A field class outside an exported class passes its module's API macro last, so that its class object is one for
// the whole program (as the engine exports StaticClass) rather than one per library that asks for it.
#define DECLARE_FIELD(TClass, TSuperClass, TStaticFlags, ...) \
public: \
	using Super = TSuperClass; \
	using ThisClass = TClass; \
	static constexpr uint64 StaticClassCastFlagsPrivate() { return uint64(TStaticFlags); } \
	static constexpr uint64 StaticClassCastFlags() { return uint64(TStaticFlags) | TSuperClass::StaticClassCastFlags(); } \
	__VA_ARGS__ static FFieldClass* StaticClass() \
	{ \
		static FFieldClass Class(&TEXT(#TClass)[1], StaticClassCastFlags(), TSuperClass::StaticClass()); \
		return &Class; \
	} \
	FFieldClass* GetClass() const override { return StaticClass(); }

/** Base of reflected fields that are not objects: properties. Carries a name, an owner and metadata. */
class FField
{
public:
	using ThisClass = FField;
	typedef FField BaseFieldClass;
	typedef FFieldClass FieldTypeClass;
	static constexpr uint64 StaticClassCastFlagsPrivate() { return uint64(CASTCLASS_None); }
	static constexpr uint64 StaticClassCastFlags() { return uint64(CASTCLASS_None); }
	COREUOBJECT_API static FFieldClass* StaticClass()
	{
		static FFieldClass Class(TEXT("Field"), CASTCLASS_None, nullptr);
		return &Class;
	}

	COREUOBJECT_API FField(FFieldVariant InOwner, const FName& InName, EObjectFlags InFlags);
	COREUOBJECT_API virtual ~FField() = default;
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	virtual FFieldClass* GetClass() const { return StaticClass(); }
	bool IsA(const FFieldClass* FieldType) const { return GetClass()->IsChildOf(FieldType); }
	bool HasAnyCastFlags(const uint64 InCastFlags) const { return GetClass()->HasAnyCastFlags(InCastFlags); }
	bool HasAllCastFlags(const uint64 InCastFlags) const { return GetClass()->HasAllCastFlags(InCastFlags); }
	template <typename T>
	bool IsA() const
	{
		// A kind with a cast flag of its own is told by it, without walking the super kinds.
		if constexpr (T::StaticClassCastFlagsPrivate() != 0)
		{
			return (GetClass()->GetCastFlags() & T::StaticClassCastFlagsPrivate()) != 0;
		}
		else
		{
			return IsA(T::StaticClass());
		}
	}

	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	COREUOBJECT_API FString GetAuthoredName() const { return GetName(); }
	/** The owner's path, ":" and this field's name. */
	COREUOBJECT_API FString GetPathName() const;
	COREUOBJECT_API FString GetFullName() const;

	FFieldVariant GetOwnerVariant() const { return Owner; }
	UObject* GetOwnerUObject() const
	{
		FFieldVariant Current = Owner;
		while (Current.IsValid() && !Current.IsUObject())
		{
			Current = Current.ToField()->Owner;
		}
		return Current.ToUObject();
	}
	COREUOBJECT_API UStruct* GetOwnerStruct() const;
	COREUOBJECT_API UClass* GetOwnerClass() const;
	/** The package of the object that owns this field. */
	COREUOBJECT_API UPackage* GetOutermost() const;
	template <typename T>
	T* GetOwner() const
	{
		UObject* Object = GetOwnerUObject();
		return Object && Object->IsA(T::StaticClass()) ? static_cast<T*>(Object) : nullptr;
	}

	EObjectFlags GetFlags() const { return FlagsPrivate; }
	bool HasAllFlags(const EObjectFlags FlagsToCheck) const { return (GetFlags() & FlagsToCheck) == FlagsToCheck; }

	bool HasMetaData(const TCHAR* Key) const { return FindMetaData(Key) != nullptr; }
	bool HasMetaData(const FName& Key) const { return FindMetaData(Key) != nullptr; }
	/** The value for Key, or an empty string. */
	COREUOBJECT_API const FString& GetMetaData(const TCHAR* Key) const;
	COREUOBJECT_API const FString& GetMetaData(const FName& Key) const;
	COREUOBJECT_API const FString* FindMetaData(const TCHAR* Key) const { return FindMetaData(FName(Key)); }
	COREUOBJECT_API const FString* FindMetaData(const FName& Key) const { return MetaDataMap.Find(Key); }
	bool GetBoolMetaData(const TCHAR* Key) const { return GetMetaData(Key).ToBool(); }
	int32 GetIntMetaData(const TCHAR* Key) const { return FCString::Atoi(*GetMetaData(Key)); }
	COREUOBJECT_API void SetMetaData(const FName& Key, FString&& InValue) { MetaDataMap.Add(Key, MoveTemp(InValue)); }
	void SetMetaData(const FName& Key, const FString& InValue) { MetaDataMap.Add(Key, InValue); }
	COREUOBJECT_API void RemoveMetaData(const FName& Key) { MetaDataMap.Remove(Key); }
	COREUOBJECT_API const TMap<FName, FString>* GetMetaDataMap() const { return &MetaDataMap; }

	/** "DisplayName" metadata, else the name with words split as the editor shows it. */
	COREUOBJECT_API FText GetDisplayNameText() const;
	COREUOBJECT_API FText GetToolTipText(bool bShortTooltip = false) const;

	/** Next field of the same owner, in declaration order. */
	FField* Next = nullptr;

private:
	FFieldVariant Owner;
	FName NamePrivate;
	EObjectFlags FlagsPrivate;
	TMap<FName, FString> MetaDataMap;
};

template <typename T>
T* CastField(FField* Src)
{
	return Src && Src->IsA<T>() ? static_cast<T*>(Src) : nullptr;
}

template <typename T>
const T* CastField(const FField* Src)
{
	return Src && Src->IsA<T>() ? static_cast<const T*>(Src) : nullptr;
}

template <typename T>
T* CastFieldChecked(FField* Src)
{
	check(Src && Src->IsA<T>());
	return static_cast<T*>(Src);
}

template <typename T>
const T* CastFieldChecked(const FField* Src)
{
	check(Src && Src->IsA<T>());
	return static_cast<const T*>(Src);
}

template <typename T>
T* ExactCastField(FField* Src)
{
	return Src && Src->GetClass() == T::StaticClass() ? static_cast<T*>(Src) : nullptr;
}
