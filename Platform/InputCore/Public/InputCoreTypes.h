#pragma once

#include "CoreMinimal.h"

class FOutputDevice;
class UObject;
class UScriptStruct;

/**
 * A key of the keyboard or another input device, named as the engine names it ("L", "Enter", "SpaceBar").
 * Its text form is the bare key name.
 */
struct FKey
{
	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	INPUTCORE_API static UScriptStruct* StaticStruct();

	/** A key the engine knows (see EKeys::GetAllKeys). */
	INPUTCORE_API bool IsValid() const;
	INPUTCORE_API FName GetFName() const { return KeyName; }
	INPUTCORE_API FString ToString() const { return KeyName.ToString(); }
	/** The name the editor shows ("Space Bar", "Left Mouse Button"); the key name for an unknown key. */
	INPUTCORE_API FText GetDisplayName(bool bLongDisplayName = true) const;
	INPUTCORE_API bool IsGamepadKey() const;
	INPUTCORE_API bool IsMouseButton() const;
	/** A swipe, pinch or other gesture the gesture recogniser reports. */
	INPUTCORE_API bool IsGesture() const;
	/** A key kept for old assets; Blueprints can no longer bind it. */
	INPUTCORE_API bool IsDeprecated() const;
	/** An analog axis ("MouseX", "Gamepad_LeftX") rather than a button. */
	INPUTCORE_API bool IsAxis1D() const;
	/** Two axes read as one vector ("Mouse2D"). */
	INPUTCORE_API bool IsAxis2D() const;
	/** A device's vector reading ("Tilt", "Gravity"). */
	INPUTCORE_API bool IsAxis3D() const;
	/** An axis of one, two or three dimensions; a trigger read as a button is not one. */
	INPUTCORE_API bool IsAnalog() const;
	INPUTCORE_API bool IsBindableInBlueprints() const;
	/** The palette's group of the key ("Key", "Mouse", "Gamepad", "Touch", ...); "Key" for an unknown key. */
	INPUTCORE_API FName GetMenuCategory() const;

	INPUTCORE_API bool ExportTextItem(FString& ValueStr, const FKey* DefaultValue, UObject* Parent, int32 PortFlags, UObject* ExportRootScope) const;
	/** Reads the bare name, a quoted name or the struct form "(KeyName=...)". */
	INPUTCORE_API bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText);

	bool operator==(const FKey& Other) const { return KeyName == Other.KeyName; }
	bool operator!=(const FKey& Other) const { return KeyName != Other.KeyName; }
	friend uint32 GetTypeHash(const FKey& Key) { return GetTypeHash(Key.KeyName); }

private:
	FName KeyName;
	/** The details of the key of this name, looked up on first need. */
	mutable TSharedPtr<struct FKeyDetails> KeyDetails;

	void ConditionalLookupKeyDetails() const;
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
	/** The name the palette shows for a key group ("Keyboard" for "Key", and for a group it does not know). */
	INPUTCORE_API static FText GetMenuCategoryDisplayName(const FName CategoryName);
};
