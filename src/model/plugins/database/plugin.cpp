// The generic table store as a model-server plug-in, listed as "db_v1".

#include <qvx/app/service.h>

#include "database_service.h"

QVX_MODEL_SERVER_PLUGIN(qvx::app::make_service_plugin<quorvex::model::db::Database_Service_Impl>, db_v1)
