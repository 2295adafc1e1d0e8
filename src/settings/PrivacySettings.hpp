#pragma once
// The advert-consent panel of the main menu: personalised adverts, or
// non-personalised only, stored under "isNonPesonalAds" (1 = non-personalised
// only; anything else = personalised), with an indicator for each and a link
// to the privacy policy.

#include <string>

#include "platform/core/Registry.hpp"

namespace vl {

class PrivacySettings : public Component {
 public:
  /// Shown while only non-personalised adverts are chosen; scene.
  Ref<Object> ifAd_NONpersonal;
  /// Shown while personalised adverts are allowed; scene.
  Ref<Object> ifAd_personal;
  /// The privacy-policy page; a publisher's setting (the same page as on the
  /// first-launch consent panel).
  std::string privacyPolicyUrl = "https://vaultline.example/privacy";

  void SetPersonalAds();
  void SetNonPersonalAds();
  /// Opens the privacy-policy page through the platform.
  void Open_PrivacyPolicy();

  void start() override;
  static void reflect(TypeBuilder<PrivacySettings>& t);

 private:
  void SetImagesForUI();

  int isNON_PersonalAd = 0;
};

}  // namespace vl
