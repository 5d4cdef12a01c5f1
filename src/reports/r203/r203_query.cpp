#include "reports/r203/r203_query.h"

// The report query with both optional clauses switched on; the last line is
// empty. It counts and weighs the lots (boxes) of the manifests' orders as
// two kinds:
// - a lot that descends from a traced reception item, whose reception uses
//   slaughter traceability and whose production-table item exists: its
//   establishment number, certificate type and document and production date
//   come from the traced item and fall back to the supplier's number, the
//   reception's certificate and the lot's printing date;
// - a lot without a traced origin: its establishment number comes from the
//   production-table item or the lot itself, its reception is the one it came
//   from (if any) with that reception's certificate, its traced item the
//   lowest one of that reception and its product (so a reception with two
//   traced items of a product counts each lot once), its production date the
//   printing date.
// The lot chain (order, item, lot) is walked once for both kinds and added
// up first on the lot's own columns that decide its report values (manifest,
// product, origins, establishment number, printing date): a period's lots
// fall into a few groups per manifest and product, and only those groups
// are described (manifest, product, production-table item, traced item,
// receptions, supplier). Every description joins on those columns alone, so
// describing the groups gives what describing each lot would, each group
// standing for its lots. Groups with equal report values are added up again,
// which gives the rows that adding up each kind apart and then both together
// gives. The earliest and latest production dates are taken per manifest and
// product over all its rows, so every production-date footer of a product
// shows the same range. A manifest's seal and a product's description depend
// on the manifest and the product alone. The last sort key, the traced item,
// makes the order total: the grouped columns tell every row apart, so rows
// that agree on the report's keys come in the same order on every engine.
// The joins are written in the order that finds the rows (from the orders of
// the period or the manifest), so a planner that keeps the written order of
// many joins still plans it well.
const std::vector<std::string>& R203QueryLines() {
    static const std::vector<std::string> lines = [] {
        std::vector<std::string> out;
        const std::string text = R"SQL(select tmp.sequencial_romaneio
   ,   tmp.lacre_inspecao
   ,   tmp.codigo_produto
   ,   tmp.descricao
   ,   tmp.quantidade_caixa
   ,   tmp.sif
   ,   tmp.id_recepcao_produto
   ,   tmp.id_recepcao_item_rastreado
   ,   tmp.tipo_certificado
   ,   tmp.certificado_sanitario
   ,   tmp.data_producao
   ,   min(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) dt_producao_min
   ,   max(tmp.data_producao) over (partition by tmp.sequencial_romaneio, tmp.codigo_produto) dt_producao_max
   ,   tmp.produzido
   ,   tmp.expedido
   ,   tmp.saldo
 from(select lt.sequencial_romaneio
            ,max(lt.lacre_inspecao) lacre_inspecao
            ,lt.codigo_produto
            ,max(lt.descricao) descricao
            ,sum(lt.caixas) QUANTIDADE_CAIXA
            ,to_char(lt.sif) sif
            ,lt.id_recepcao_produto
            ,lt.id_recepcao_item_rastreado
            ,lt.tipo_certificado
            ,lt.certificado_sanitario
            ,lt.data_producao
            ,nvl(sum(lt.peso),0) produzido
            ,nvl(sum(lt.peso_expedido),0) expedido
            ,nvl(sum(lt.saldo),0) saldo
        from(select ro.sequencial_romaneio
                   ,ro.lacre_inspecao
                   ,pr.codigo_produto
                   ,pr.descricao
                   ,case when l.id_rastreio_origem is null then nvl(it.sif, l.codigo_sif) else nvl(ri.sif, f.sif) end sif
                   ,nvl(r.id_recepcao_produto, rc.id_recepcao_produto) id_recepcao_produto
                   ,nvl(ri.id_recepcao_item_rastreado
                       ,(select min(rr.id_recepcao_item_rastreado)
                           from dorvel_pcp.recepcao_item_rastreado rr
                          where rr.id_recepcao_produto = rc.id_recepcao_produto
                            and rr.sequencial_produto = pr.sequencial_produto)) id_recepcao_item_rastreado
                   ,coalesce(ri.tipo, r.tipo_certificado, rc.tipo_certificado) tipo_certificado
                   ,coalesce(ri.documento, r.certificado_sanitario, rc.certificado_sanitario) certificado_sanitario
                   ,nvl(ri.data_producao,l.data_impressa) data_producao
                   ,l.caixas
                   ,l.peso
                   ,l.peso_expedido
                   ,l.saldo
               from(select p.sequencial_romaneio
                          ,lo.sequencial_produto
                          ,lo.id_item_tabela_pcp
                          ,lo.id_rastreio_origem
                          ,lo.id_recepcao_origem
                          ,lo.codigo_sif
                          ,lo.data_impressa
                          ,count(1) caixas
                          ,sum(lo.peso) peso
                          ,sum(ipl.peso) peso_expedido
                          ,sum(lo.peso - nvl(ipl.peso,0)) saldo
                      from dorvel_ven.pedido p
                           inner join dorvel_ven.item_pedido i on (i.sequencial_pedido = p.sequencial_pedido)
                           inner join dorvel_ven.item_pedido_lote ipl on (ipl.sequencial_item_pedido = i.sequencial_item_pedido)
                           inner join dorvel_pcp.lote_entrada lo on (lo.id_item_pedido_lote = ipl.Id_Item_Pedido_Lote)
                     where p.sequencial_romaneio is not null
                       /*ROMANEIO(I)*/ and p.sequencial_romaneio = :ROMANEIO /*ROMANEIO(F)*/
                       /*PERIODO(I)*/ and p.data_faturamento between :data_inicial and :data_final /*PERIODO(F)*/
                       and p.codigo_empresa                = :CODIGO_EMPRESA
                     group by p.sequencial_romaneio
                             ,lo.sequencial_produto
                             ,lo.id_item_tabela_pcp
                             ,lo.id_rastreio_origem
                             ,lo.id_recepcao_origem
                             ,lo.codigo_sif
                             ,lo.data_impressa
                   )l
                    inner join dorvel_ven.romaneio ro on (ro.sequencial_romaneio = l.sequencial_romaneio)
                    inner join dorvel_ven.produto pr on (pr.sequencial_produto = l.sequencial_produto)
                    left outer join dorvel_pcp.item_tabela_pcp it on (it.id_item_tabela_pcp = l.id_item_tabela_pcp)
                    left outer join dorvel_pcp.recepcao_item_rastreado ri on (ri.id_recepcao_item_rastreado = l.id_rastreio_origem)
                    left outer join dorvel_ven.recepcao_produto r on (r.id_recepcao_produto = ri.id_recepcao_produto)
                    left outer join dorvel_mat.fornecedor f on (f.id_entidade = r.id_entidade)
                    left outer join dorvel_ven.recepcao_produto rc on (rc.id_recepcao_produto = l.id_recepcao_origem and l.id_rastreio_origem is null)
              where (l.id_rastreio_origem is null or (r.utiliza_rastreabilidade_abate = 1 and it.id_item_tabela_pcp is not null))
            )lt
       group by  lt.sequencial_romaneio
                ,lt.codigo_produto
                ,lt.id_recepcao_item_rastreado
                ,lt.id_recepcao_produto
                ,lt.data_producao
                ,lt.sif
                ,lt.tipo_certificado
                ,lt.certificado_sanitario
     )tmp
     order by  tmp.sequencial_romaneio
              ,tmp.lacre_inspecao
              ,tmp.codigo_produto
              ,tmp.data_producao
              ,tmp.descricao
              ,tmp.sif
              ,tmp.id_recepcao_produto
              ,tmp.tipo_certificado
              ,tmp.certificado_sanitario
              ,tmp.id_recepcao_item_rastreado
)SQL";
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            out.push_back(text.substr(start, end - start));
        out.push_back(text.substr(start));
        return out;
    }();
    return lines;
}

const std::vector<std::string>& R203EmpresaQueryLines() {
    static const std::vector<std::string> lines = {
        "select /*PRG# 351*/ codigo_empresa,",
        "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social", "from dorvel_fis.empresa",
        "where DORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1", "order by empresa.razao_social"};
    return lines;
}

std::string R203ManifestSearchSql(const std::string& company, const std::string& from, const std::string& to) {
    // Blanks as the window has always sent them.
    std::string sql =
        "select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\",        TRUNC(r.data) \"Data\"   "
        "from dorvel_ven.romaneio r  where r.codigo_empresa =   " +
        company + "   ";
    if (!from.empty() && !to.empty()) sql += "and r.data_saida between '" + from + "' and '" + to + "'    ";
    sql += "and r.situacao = 'A'    order by r.data desc       ";
    return sql;
}
