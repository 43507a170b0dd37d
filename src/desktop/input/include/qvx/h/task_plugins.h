#pragma once
// The plug-in identifiers of the task kinds: a plug-in name, "::" and the base name of the library that serves
// it. The task table takes each row's identifier from here, so every look-up of that column meets these texts.

#include <string>

namespace qvx::h::task_plugin {

inline const std::string startup = "startup::qvx_system";
inline const std::string tusko = "tusko::qvx_h";
inline const std::string material = "material::qvx_a";
inline const std::string section = "section::qvx_a";
inline const std::string bore = "bore::qvx_a";
inline const std::string fede = "fede::qvx_a";
inline const std::string tendon = "tendon::qvx_a";
inline const std::string zentrak = "zentrak::qvx_zentrak";
inline const std::string revit = "revit::qvx_zentrak";
inline const std::string rhino = "rhino::qvx_zentrak";
inline const std::string notaroview = "notaroview::notaroview";
inline const std::string combinations = "combinations::sultmon";
inline const std::string calculation = "calculation::qvx_analysis";
inline const std::string superpositions = "superpositions::sultmon";
inline const std::string designpara = "designpara::qvx_design";
inline const std::string designgzt = "designgzt::qvx_design";
inline const std::string designacci = "designacci::qvx_design";
inline const std::string designgzb = "designgzb::qvx_design";
inline const std::string stahlbau = "stahlbau::qvx_analysis";
inline const std::string lorvat = "lorvat::qvx_analysis";
inline const std::string designulsbeam = "designulsbeam::qvx_design";
inline const std::string designaccibeam = "designaccibeam::qvx_design";
inline const std::string designslsbeam = "designslsbeam::qvx_design";
inline const std::string platten_tragfaehigkeit = "platten_tragfaehigkeit::qvx_analysis";
inline const std::string platten_gebrauchszustand = "platten_gebrauchszustand::qvx_analysis";
inline const std::string combresults = "combresults::qvx_analysis";
inline const std::string lastkomb = "lastkomb::qvx_analysis";
inline const std::string th2ordnung = "th2ordnung::qvx_analysis";
inline const std::string bridgeloader = "bridgeloader::qvx_bridge";
inline const std::string zkm_sultep = "zkm_sultep::qvx_analysis";
inline const std::string zkm_desi_beam = "zkm_desi_beam::qvx_analysis";
inline const std::string zkm_desi_quad = "zkm_desi_quad::qvx_analysis";
inline const std::string slab_prestress = "slab_prestress::qvx_analysis";
inline const std::string bridge01 = "bridge01::qvx_bridge";
inline const std::string archbridge = "archbridge::qvx_bridge";
inline const std::string velmora = "velmora::qvx_h";
inline const std::string resultview = "resultview::ergoselview";
inline const std::string earthquake = "earthquake::qvx_analysis";
inline const std::string zkm = "zkm::qvx_analysis";
inline const std::string eigenwerte = "eigenwerte::qvx_analysis";
inline const std::string beuleigenwerte = "beuleigenwerte::qvx_analysis";
inline const std::string halbraum = "halbraum::qvx_analysis";
inline const std::string fire = "fire::qvx_code";
inline const std::string designcrosssection = "designcrosssection::qvx_design";
inline const std::string templateeditor = "templateeditor::qvx_result";
inline const std::string massoutput = "massoutput::qvx_result";
inline const std::string columnfire = "columnfire::qvx_code";
inline const std::string columnncm = "columnncm::qvx_code";
inline const std::string footing = "footing::qvx_code";
inline const std::string columnsyst = "columnsyst::qvx_code";
inline const std::string columncalc = "columncalc::qvx_code";
inline const std::string varnokelalpha = "varnokelalpha::qvx_p";
inline const std::string actionmanager = "actionmanager::qvx_loadcase";
inline const std::string lcmanager = "lcmanager::qvx_loadcase";
inline const std::string qa_test_plugin = "qa_test_plugin::qvx_h";
inline const std::string autofooting = "autofooting::qvx_code";
inline const std::string fastsect = "fastsect::qvx_design";
inline const std::string sultep = "sultep::sultmon";
inline const std::string obsolete = "obsolete::qvx_h";
inline const std::string bridge02 = "bridge02::qvx_bridge";
inline const std::string tovrin = "tovrin::qvx_bridge";
inline const std::string tendon_calculation = "tendon::tirnwin";

}  // namespace qvx::h::task_plugin
