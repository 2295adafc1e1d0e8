/*
 * Holds the player's advert choice as a number, shows the matching one of two indicators and
 * stores each change. Start reads the stored number; the two setters overwrite it, refresh the
 * indicators from it and save it. The policy link goes through the engine's app services.
 */
#include "settings/PrivacySettings.hpp"

#include "levelflow/PrefKeys.hpp"
#include "levelflow/Shown.hpp"
#include "platform/app_services/AppServices.hpp"
#include "platform/engine/Engine.hpp"

namespace vl {

void PrivacySettings::start() {
  // Nothing is written back here, so a choice never made stays unstored.
  isNON_PersonalAd = engine().prefs().getInt(prefkey::isNonPesonalAds);
  SetImagesForUI();
}

void PrivacySettings::SetPersonalAds() {
  isNON_PersonalAd = 0;
  SetImagesForUI();
  storeInt(engine().prefs(), prefkey::isNonPesonalAds, 0);
}

void PrivacySettings::SetNonPersonalAds() {
  isNON_PersonalAd = 1;
  SetImagesForUI();
  storeInt(engine().prefs(), prefkey::isNonPesonalAds, 1);
}

void PrivacySettings::Open_PrivacyPolicy() { engine().app().openUrl(privacyPolicyUrl, log()); }

void PrivacySettings::SetImagesForUI() {
  // Only 1 counts as non-personalised. Exactly one condition is true, so the two indicators are
  // never both asked to show.
  const bool nonPersonal = isNON_PersonalAd == 1;
  setShown(ifAd_NONpersonal, nonPersonal);
  setShown(ifAd_personal, !nonPersonal);
}

void PrivacySettings::reflect(TypeBuilder<PrivacySettings>& t) {
  t.field("ifAd_NONpersonal", &PrivacySettings::ifAd_NONpersonal)
      .field("ifAd_personal", &PrivacySettings::ifAd_personal)
      .state("isNON_PersonalAd", &PrivacySettings::isNON_PersonalAd)
      .field("privacyPolicyUrl", &PrivacySettings::privacyPolicyUrl)
      .op("SetPersonalAds", &PrivacySettings::SetPersonalAds)
      .op("SetNonPersonalAds", &PrivacySettings::SetNonPersonalAds)
      .op("Open_PrivacyPolicy", &PrivacySettings::Open_PrivacyPolicy);
}

}  // namespace vl
