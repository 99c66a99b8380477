/*
 * Describes an enum class value to reflection by pairing a UEnum with a numeric property that
 * handles the raw memory. Alignment, comparison, initialization and copying are forwarded to that
 * numeric property, so AddCppProperty has to supply it before any of them is called.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/UnrealType.h"

/** The value of an enum class, stored as its underlying number kind. */
class FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty, CASTCLASS_FEnumProperty, COREUOBJECT_API)

public:
	COREUOBJECT_API FEnumProperty(FFieldVariant InOwner, const FName& InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, UEnum* InEnum);
	COREUOBJECT_API ~FEnumProperty() override;

	/** Sets the underlying number property (the enum's C++ storage type); takes ownership. */
	COREUOBJECT_API void AddCppProperty(FProperty* Inner);

	/* The returned property stays owned by this one, so callers must not delete it. */
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	UEnum* GetEnum() const { return Enum; }

	int32 GetMinAlignment() const override { return UnderlyingProp->GetMinAlignment(); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override { return UnderlyingProp->Identical(A, B, PortFlags); }
	COREUOBJECT_API FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	COREUOBJECT_API bool SameType(const FProperty* Other) const override;
	void InitializeValueInternal(void* Dest) const override { UnderlyingProp->InitializeValue(Dest); }
	/* Empty because the stored value is a plain number, which holds nothing to release. */
	void DestroyValueInternal(void* Dest) const override {}
	void CopyValueInternal(void* Dest, const void* Src) const override { UnderlyingProp->CopyValueInternal(Dest, Src); }
	void ExportTextItem(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const override;
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags, FOutputDevice* ErrorText) const override;

private:
	/* Starts null, and the inline forwarding methods dereference it without a test. */
	FNumericProperty* UnderlyingProp = nullptr;
	UEnum* Enum;
};
