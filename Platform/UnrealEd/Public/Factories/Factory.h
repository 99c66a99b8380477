#pragma once

#include "CoreMinimal.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

class FFeedbackContext;

/** Makes new assets of one class (the editor's "new asset" and import entry points use factories). */
class UFactory : public UObject
{
	DECLARE_CLASS_INTRINSIC(UFactory, UObject, CLASS_Abstract | CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UFactory() = default;

	/** The class of the assets this factory makes. */
	TSubclassOf<UObject> SupportedClass;
	/** The editor opens the asset after making it. */
	uint32 bEditAfterNew : 1 = false;

	/** Makes the asset; null when the factory's settings do not allow one. */
	UNREALED_API virtual UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn);
	UNREALED_API virtual UObject* FactoryCreateNew(UClass* InClass, UObject* InParent, FName InName, EObjectFlags Flags, UObject* Context, FFeedbackContext* Warn,
		FName CallingContext);

	/** Asks the user for settings before making an asset; the stand-in has no dialogs and goes on. */
	virtual bool ConfigureProperties() { return true; }
	UNREALED_API virtual bool ShouldShowInNewMenu() const { return bCreateNew; }
	UNREALED_API virtual bool DoesSupportClass(UClass* Class) { return Class == GetSupportedClass(); }
	UNREALED_API UClass* GetSupportedClass() const { return SupportedClass; }
	bool CanCreateNew() const { return bCreateNew; }

protected:
	/** The factory makes assets from nothing (rather than importing files). */
	uint32 bCreateNew : 1 = false;
};
