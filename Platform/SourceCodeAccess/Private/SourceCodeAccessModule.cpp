/*
 * Keeps one current source code accessor and forwards callers to it. SetAccessor picks it by name
 * from the registered modular features, and the unregistration callback, bound from startup to
 * shutdown, falls back to a built-in accessor that opens nothing. The current pointer therefore
 * always has a target, and callers need no null check.
 */
#include "ISourceCodeAccessModule.h"
#include "Features/IModularFeatures.h"
#include "ISourceCodeAccessor.h"
#include "Modules/ModuleManager.h"

namespace
{
	const FName SourceCodeAccessorFeatureName(TEXT("SourceCodeAccessor"));

	/** Stands in while no editor is chosen: cannot access source code, opens nothing. */
	class FDefaultSourceCodeAccessor final : public ISourceCodeAccessor
	{
	public:
		bool CanAccessSourceCode() const override { return false; }
		FName GetFName() const override { return FName(TEXT("None")); }
		FText GetNameText() const override { return FText::FromString(TEXT("None")); }
		FText GetDescriptionText() const override { return FText::FromString(TEXT("No source code editor")); }
		bool OpenFileAtLine(const FString&, int32, int32) override { return false; }
		bool OpenSourceFiles(const TArray<FString>&) override { return false; }
	};

	class FSourceCodeAccessModule final : public ISourceCodeAccessModule
	{
	public:
		void StartupModule() override
		{
			// AddRaw does not keep this module alive, so the handle is stored for ShutdownModule
			// to unbind.
			UnregisteredHandle = IModularFeatures::Get().OnModularFeatureUnregistered().AddRaw(this, &FSourceCodeAccessModule::HandleFeatureUnregistered);
		}

		void ShutdownModule() override
		{
			IModularFeatures::Get().OnModularFeatureUnregistered().Remove(UnregisteredHandle);
			CurrentAccessor = &DefaultAccessor;
		}

		bool CanAccessSourceCode() const override { return CurrentAccessor->CanAccessSourceCode(); }

		ISourceCodeAccessor& GetAccessor() const override { return *CurrentAccessor; }

		void SetAccessor(const FName& InName) override
		{
			// Resetting first covers a failed search; with duplicate names the first match wins.
			// An accessor registered later is not picked up until this is called again.
			CurrentAccessor = &DefaultAccessor;
			for (ISourceCodeAccessor* Accessor : IModularFeatures::Get().GetModularFeatureImplementations<ISourceCodeAccessor>(SourceCodeAccessorFeatureName))
			{
				if (Accessor->GetFName() == InName)
				{
					CurrentAccessor = Accessor;
					return;
				}
			}
		}

	private:
		/** An accessor going away must not stay current. */
		void HandleFeatureUnregistered(const FName& Type, IModularFeature* Feature)
		{
			if (Type == SourceCodeAccessorFeatureName && Feature == CurrentAccessor)
			{
				CurrentAccessor = &DefaultAccessor;
			}
		}

		FDefaultSourceCodeAccessor DefaultAccessor;
		// Not owned: points at DefaultAccessor or at a registered feature.
		ISourceCodeAccessor* CurrentAccessor = &DefaultAccessor;
		FDelegateHandle UnregisteredHandle;
	};
}

IMPLEMENT_MODULE(FSourceCodeAccessModule, SourceCodeAccess)
