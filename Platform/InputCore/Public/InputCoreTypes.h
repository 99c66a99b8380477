#pragma once

#include "CoreMinimal.h"

class FOutputDevice;
class UObject;
class UScriptStruct;

/**
 * A key of the keyboard or another input device, named as the engine names it ("L", "Enter", "SpaceBar").
 * Its text form is the bare key name.
 */
struct INPUTCORE_API FKey
{
	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	static UScriptStruct* StaticStruct();

	/** A key the engine knows (see EKeys::GetAllKeys). */
	bool IsValid() const;
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }
	/** The name the editor shows ("Space Bar", "Left Mouse Button"); the key name for an unknown key. */
	FText GetDisplayName(bool bLongDisplayName = true) const;
	bool IsGamepadKey() const;
	bool IsMouseButton() const;
	/** An analog axis ("MouseX", "Gamepad_LeftX") rather than a button. */
	bool IsAxis1D() const;
	/** Two axes read as one vector ("Mouse2D"). */
	bool IsAxis2D() const;
	bool IsBindableInBlueprints() const { return IsValid(); }

	bool ExportTextItem(FString& ValueStr, const FKey* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	/** Reads the bare name, a quoted name or the struct form "(KeyName=...)". */
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
};

/** The keys of the engine's input devices. */
struct EKeys
{
	INPUTCORE_API static const FKey Invalid;
	INPUTCORE_API static const FKey L;
	INPUTCORE_API static const FKey SpaceBar;
	INPUTCORE_API static const FKey Enter;
	INPUTCORE_API static const FKey LeftMouseButton;
	INPUTCORE_API static const FKey MouseX;

	/** Every key, in the engine's order of registration. */
	INPUTCORE_API static void GetAllKeys(TArray<FKey>& OutKeys);
};

/** Modifier keys of a chord, combined as bits. */
namespace EModifierKey
{
	typedef uint8 Type;

	const Type None = 0;
	const Type Control = 1 << 0;
	const Type Alt = 1 << 1;
	const Type Shift = 1 << 2;
	const Type Command = 1 << 3;

	FORCEINLINE EModifierKey::Type FromBools(const bool bControl, const bool bAlt, const bool bShift, const bool bCommand)
	{
		return (bControl ? Control : None) | (bAlt ? Alt : None) | (bShift ? Shift : None) | (bCommand ? Command : None);
	}
}
